// The picture reader and PNG writer, compiled once for the browser build (the
// desktop links Debian's libstb, which holds these).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
