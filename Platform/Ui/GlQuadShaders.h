#pragma once

#include "Platform/Ui/GlyphAtlas.h"

#include <string>

// The GLSL ES 3.00 sources of the interface's quads, shared by the quad batch and by the benchmark's
// bare draw, which measures the same shaders without the batch around them.
namespace Platform::Ui::GlQuadShaders {

inline constexpr const char* Vertex = R"(#version 300 es
uniform mat4 uMatrix;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aOutlineColour;
layout(location = 4) in vec2 aStyle;
out vec2 vUv;
out vec4 vColour;
out vec4 vOutlineColour;
flat out int vFill;
out float vOutlineWidth;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vUv = aUv;
    vColour = vec4(aColour.rgb * aColour.a, aColour.a);
    vOutlineColour = vec4(aOutlineColour.rgb * aOutlineColour.a, aOutlineColour.a);
    vFill = int(aStyle.x + 0.5);
    vOutlineWidth = aStyle.y;
}
)";

// The field's edge is smoothed over one pixel of the target, however large the glyph is drawn:
// fwidth gives the texels that one pixel spans. Derivatives are taken outside the branches.
inline std::string Fragment() {
    return std::string(R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColour;
in vec4 vOutlineColour;
flat in int vFill;
in float vOutlineWidth;
out vec4 fragColour;
const float OnEdge = )") +
           std::to_string(static_cast<float>(GlyphAtlas::OnEdge)) + R"(;
const float ValuesPerTexel = )" +
           std::to_string(GlyphAtlas::ValuesPerPixel) + R"(;
const float Padding = )" +
           std::to_string(static_cast<float>(GlyphAtlas::Padding)) + R"(;
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec2 texelsPerPixel = fwidth(vUv * vec2(textureSize(uTexture, 0)));
    float edge = max(0.5 * (texelsPerPixel.x + texelsPerPixel.y), 0.001);
    if (vFill == 0) {
        fragColour = vColour;
    } else if (vFill == 1) {
        fragColour = texel * vColour;
    } else {
        float inside = (texel.r * 255.0 - OnEdge) / ValuesPerTexel;
        // Text drawn far smaller than the atlas spans many texels a pixel: a smoothing that wide
        // would reach the quad's border, where the field ends, and show the quad as a faint box.
        float smoothing = min(edge, 2.0 * (Padding - vOutlineWidth));
        float fill = smoothstep(-0.5 * smoothing, 0.5 * smoothing, inside);
        float outline = smoothstep(-0.5 * smoothing, 0.5 * smoothing, inside + vOutlineWidth);
        // The letters in their colour over their outline, and the whole faded by the text's alpha:
        // a fading label keeps its fill instead of turning into bare outline.
        float alpha = vColour.a;
        vec4 body = vec4(vColour.rgb / max(alpha, 1e-4), 1.0) * fill;
        fragColour = (body + vOutlineColour * outline * (1.0 - body.a)) * alpha;
    }
}
)";
}

} // namespace Platform::Ui::GlQuadShaders
