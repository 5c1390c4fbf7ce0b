// How stb_image is compiled wherever this project compiles it: PNG only, no files, no error
// texts (a global), no float images, and a size limit. The decoder and the fuzzers' reference
// copy include this before <stb_image.h>, so both refuse the same files.
#pragma once

#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 4096
