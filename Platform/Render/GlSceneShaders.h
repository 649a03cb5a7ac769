#pragma once

// The GLSL ES 3.00 sources of the scene's programs, shared by the renderer and by the benchmark's
// bare draw, which measures the same shaders without the renderer around them.
namespace Platform::GlSceneShaders {

// The attribute locations of MeshVertex's fields, fixed so that one vertex array serves every
// mesh program.
inline constexpr unsigned PositionAttribute = 0;
inline constexpr unsigned NormalAttribute = 1;
inline constexpr unsigned ColourAttribute = 2;

// A mesh at uModel; its colour is the vertex colour times uBaseColour.
inline constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uBaseColour;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColour;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColour = aColour * uBaseColour;
    gl_Position = uViewProjection * world;
}
)";

// The sun (uToSun points at it; uSunColour is its colour times its intensity), the hemisphere's
// ambient light by the normal's height, and a soft rim of sky light on the faces seen edge-on, which
// keeps a low-poly silhouette readable against a ground of a similar colour.
inline constexpr const char* LitFragment = R"(#version 300 es
precision highp float;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform vec3 uSkyColour;
uniform vec3 uGroundColour;
uniform vec3 uCameraPosition;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColour;
out vec4 fragColour;
void main() {
    vec3 normal = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float sun = max(dot(normal, uToSun), 0.0);
    vec3 ambient = mix(uGroundColour, uSkyColour, normal.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(normal, toEye), 0.0), 3.0) * 0.3;
    vec3 light = ambient + uSunColour * sun;
    fragColour = vec4(vColour.rgb * light + uSkyColour * rim, vColour.a);
}
)";

// Glowing parts: the colour alone.
inline constexpr const char* UnlitFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
}
)";

// A blob shadow: a square of 2 * uRadius lying flat at uCentre, its four corners made from the
// vertex number (a strip of 0..3), so that it needs no vertex buffer.
inline constexpr const char* ShadowVertex = R"(#version 300 es
uniform mat4 uViewProjection;
uniform vec3 uCentre;
uniform float uRadius;
out vec2 vLocal;
void main() {
    vLocal = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec3 world = uCentre + vec3(vLocal.x, 0.0, vLocal.y) * uRadius;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Dark green, full strength in the middle half of the radius and fading smoothly to nothing at
// its edge.
inline constexpr const char* ShadowFragment = R"(#version 300 es
precision mediump float;
uniform float uOpacity;
in vec2 vLocal;
out vec4 fragColour;
void main() {
    float fade = 1.0 - smoothstep(0.45, 1.0, length(vLocal));
    fragColour = vec4(0.05, 0.17, 0.06, uOpacity * fade);
}
)";

// The scene picture stretched over the whole window: one triangle that covers it.
inline constexpr const char* PresentVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vUv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* PresentFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColour;
void main() {
    fragColour = texture(uPicture, vUv);
}
)";

// A camera's sky: one triangle over the whole picture, uTop at its top edge and uHorizon at its
// bottom edge, at the far plane.
inline constexpr const char* SkyVertex = R"(#version 300 es
out float vDown;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDown = (1.0 - corner.y) * 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(#version 300 es
precision highp float;
uniform vec4 uTop;
uniform vec4 uHorizon;
in float vDown;
out vec4 fragColour;
void main() {
    fragColour = mix(uTop, uHorizon, vDown);
}
)";

} // namespace Platform::GlSceneShaders
