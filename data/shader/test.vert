#version 120
// Map surfaces: texture coordinate set 0 carries the diffuse and normal map coordinates, set 1 the
// lightmap coordinates. Lighting works in eye space in the fragment stage.

varying vec2 diffuseUV;
varying vec2 lightmapUV;
varying vec3 eyePosition;

void main() {
  diffuseUV = gl_MultiTexCoord0.xy;
  lightmapUV = gl_MultiTexCoord1.xy;
  vec4 eye = gl_ModelViewMatrix * gl_Vertex;
  eyePosition = eye.xyz;
  gl_Position = gl_ProjectionMatrix * eye;
}
