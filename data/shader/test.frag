#version 120
// Map surfaces: diffuse colour times the light that reaches the surface. The light is the
// lightmap, brightened by gamma, plus the base colour, the torch (a light at the eye, while the
// light switch is on) and the lightning flash. Switches: flagBump relief from the normal map,
// flagSpec torch highlights, flagSSAO occlusion from the normal map, flagFog distance fog, and
// flagLightmap (the debug-lights view) shows the lightmap alone. With every switch off, gamma 0
// and no torch, lightning or base colour, a pixel is exactly diffuse times lightmap.

uniform sampler2D diffuseMap;
uniform sampler2D normalMap;
uniform sampler2D lightMap;

uniform vec3 fogColor;
uniform vec3 basecolor;

uniform float lightningshaderintensity;
uniform float torchintensity;
uniform float gamma;

uniform int flagFog;
uniform int lightswitch;
uniform int flagBump;
uniform int flagSpec;
uniform int flagLightmap;
uniform int flagSSAO;

varying vec2 diffuseUV;
varying vec2 lightmapUV;
varying vec3 eyePosition;

const float TorchRange = 1024.0;
const float FogStart = 256.0;
const float FogEnd = 2048.0;

// The surface normal from the screen-space change of the position, turned towards the eye; it
// needs no vertex normals.
vec3 FaceNormal(vec3 toEye) {
  vec3 n = cross(dFdx(eyePosition), dFdy(eyePosition));
  float len = length(n);
  if (len < 1e-12) return toEye;
  n /= len;
  return dot(n, toEye) < 0.0 ? -n : n;
}

// The normal map's normal in eye space, on a tangent frame built from the screen-space change of
// position and texture coordinates.
vec3 MappedNormal(vec3 n, vec3 mapped) {
  vec3 dp1 = dFdx(eyePosition);
  vec3 dp2 = dFdy(eyePosition);
  vec2 duv1 = dFdx(diffuseUV);
  vec2 duv2 = dFdy(diffuseUV);
  vec3 dp2perp = cross(dp2, n);
  vec3 dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float m = max(dot(t, t), dot(b, b));
  if (m < 1e-20) return n;
  float s = inversesqrt(m);
  return normalize(mat3(t * s, b * s, n) * mapped);
}

void main() {
  vec4 diffuse = texture2D(diffuseMap, diffuseUV);
  vec3 lightmap = texture2D(lightMap, lightmapUV).rgb;
  vec3 mapped = texture2D(normalMap, diffuseUV).xyz * 2.0 - 1.0;

  float dist = length(eyePosition);
  vec3 toEye = dist > 0.0 ? -eyePosition / dist : vec3(0.0, 0.0, 1.0);
  vec3 n = FaceNormal(toEye);
  float facing = max(dot(n, toEye), 0.05);

  float relief = 1.0;
  vec3 shadingNormal = n;
  if (flagBump != 0) {
    shadingNormal = MappedNormal(n, mapped);
    relief = clamp(max(dot(shadingNormal, toEye), 0.0) / facing, 0.0, 1.5);
  }

  float torch = 0.0;
  if (lightswitch != 0) {
    float reach = clamp(1.0 - dist / TorchRange, 0.0, 1.0);
    torch = torchintensity * reach * max(dot(shadingNormal, toEye), 0.0);
  }

  vec3 light = lightmap * (1.0 + gamma) * relief + basecolor + vec3(torch + lightningshaderintensity);
  vec3 colour = diffuse.rgb * light;

  if (flagSpec != 0 && lightswitch != 0) {
    float highlight = pow(max(dot(shadingNormal, toEye), 0.0), 32.0);
    colour += vec3(highlight * torchintensity * 0.25);
  }
  if (flagSSAO != 0) {
    // Steep normal-map slopes stand for creases that ambient light reaches less.
    colour *= mix(1.0, clamp(mapped.z, 0.0, 1.0), 0.5);
  }
  if (flagLightmap != 0) {
    colour = lightmap;
  }
  if (flagFog != 0) {
    float fog = clamp((dist - FogStart) / (FogEnd - FogStart), 0.0, 1.0);
    colour = mix(colour, fogColor, fog);
  }
  gl_FragColor = vec4(colour, diffuse.a);
}
