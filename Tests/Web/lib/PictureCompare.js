"use strict";
// Pictures compared as a grid of blocks' mean colours: SwiftShader's rounding and the board's small
// motions (gold popping, trees swaying) move a few pixels, while a blank, shifted or broken board
// changes most blocks.
const fs = require("node:fs");
const { PNG } = require("pngjs");

const readPng = (file) => PNG.sync.read(fs.readFileSync(file));
const decodePng = (buffer) => PNG.sync.read(buffer);

function blockMeans(picture, block) {
  const columns = Math.floor(picture.width / block);
  const rows = Math.floor(picture.height / block);
  const means = new Float64Array(columns * rows * 3);
  for (let row = 0; row < rows; ++row) {
    for (let column = 0; column < columns; ++column) {
      let r = 0, g = 0, b = 0;
      for (let y = row * block; y < (row + 1) * block; ++y) {
        for (let x = column * block; x < (column + 1) * block; ++x) {
          const at = (y * picture.width + x) * 4;
          r += picture.data[at];
          g += picture.data[at + 1];
          b += picture.data[at + 2];
        }
      }
      const n = block * block;
      const at = (row * columns + column) * 3;
      means[at] = r / n;
      means[at + 1] = g / n;
      means[at + 2] = b / n;
    }
  }
  return means;
}

// The share of blocks whose mean colour is further than `colourTolerance` (0..255, per channel) from
// the reference's.
function differingShare(actual, reference, { block = 16, colourTolerance = 24 } = {}) {
  if (actual.width !== reference.width || actual.height !== reference.height) {
    return 1;
  }
  const a = blockMeans(actual, block);
  const b = blockMeans(reference, block);
  let differing = 0;
  for (let i = 0; i < a.length; i += 3) {
    const far = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (far > colourTolerance) {
      ++differing;
    }
  }
  return differing / (a.length / 3);
}

// How much of a rectangle (in the picture's pixels) is near one colour.
function shareNear(picture, { x, y, width, height }, colour, tolerance = 20) {
  let near = 0;
  for (let row = y; row < y + height; ++row) {
    for (let column = x; column < x + width; ++column) {
      const at = (row * picture.width + column) * 4;
      const far = Math.max(Math.abs(picture.data[at] - colour[0]), Math.abs(picture.data[at + 1] - colour[1]),
        Math.abs(picture.data[at + 2] - colour[2]));
      near += far <= tolerance ? 1 : 0;
    }
  }
  return near / (width * height);
}

// The spread of the picture's brightness: a canvas that drew nothing is one flat colour.
function brightnessSpread(picture) {
  let sum = 0, squares = 0;
  const n = picture.width * picture.height;
  for (let i = 0; i < n; ++i) {
    const v = (picture.data[i * 4] + picture.data[i * 4 + 1] + picture.data[i * 4 + 2]) / 3;
    sum += v;
    squares += v * v;
  }
  const mean = sum / n;
  return Math.sqrt(Math.max(0, squares / n - mean * mean));
}

module.exports = { readPng, decodePng, differingShare, shareNear, brightnessSpread };

// A rectangle of a picture (in its pixels) as a picture of its own.
function crop(picture, { x, y, width, height }) {
  const out = new PNG({ width, height });
  for (let row = 0; row < height; ++row) {
    picture.data.copy(out.data, row * width * 4, ((y + row) * picture.width + x) * 4, ((y + row) * picture.width + x + width) * 4);
  }
  return out;
}

module.exports.crop = crop;

// The blocks of a rectangle whose mean colour is further than `colourTolerance` from the
// reference's, each as { x, y, size, far } in the picture's pixels: one tree missing from the board
// moves a few blocks of this size a long way, where a difference spread thinly over the whole
// picture would hide it.
function farBlocks(actual, reference, region, { block = 16, colourTolerance = 16 } = {}) {
  if (actual.width !== reference.width || actual.height !== reference.height) {
    return [{ x: region.x, y: region.y, size: Math.max(region.width, region.height), far: 255 }];
  }
  const a = blockMeans(crop(actual, region), block);
  const b = blockMeans(crop(reference, region), block);
  const columns = Math.floor(region.width / block);
  const far = [];
  for (let i = 0; i < a.length; i += 3) {
    const distance = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (distance > colourTolerance) {
      const index = i / 3;
      far.push({ x: region.x + (index % columns) * block, y: region.y + Math.floor(index / columns) * block, size: block, far: distance });
    }
  }
  return far.sort((p, q) => q.far - p.far);
}

// The two pictures' difference, brightened, with the far blocks framed in red: what a failing
// comparison leaves for a person to look at.
function differencePicture(actual, reference, blocks) {
  const out = new PNG({ width: actual.width, height: actual.height });
  const sameSize = actual.width === reference.width && actual.height === reference.height;
  for (let i = 0; i < actual.data.length; i += 4) {
    for (let k = 0; k < 3; ++k) {
      out.data[i + k] = sameSize ? Math.min(255, 4 * Math.abs(actual.data[i + k] - reference.data[i + k])) : actual.data[i + k];
    }
    out.data[i + 3] = 255;
  }
  const red = (x, y) => {
    if (x < 0 || y < 0 || x >= out.width || y >= out.height) return;
    const at = (y * out.width + x) * 4;
    out.data[at] = 255;
    out.data[at + 1] = 0;
    out.data[at + 2] = 0;
  };
  for (const { x, y, size } of blocks) {
    for (let d = 0; d < size; ++d) {
      red(x + d, y);
      red(x + d, y + size - 1);
      red(x, y + d);
      red(x + size - 1, y + d);
    }
  }
  return out;
}

module.exports.farBlocks = farBlocks;
module.exports.differencePicture = differencePicture;
