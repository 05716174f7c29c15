#pragma once

// The reference of the JPEG open benches: libjpeg-turbo decoding a file in this process to one
// interleaved buffer in memory, with the library's default settings (the road djpeg takes,
// without its output file).
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace Nurvo::Bench {

// The decoded samples, null when the file cannot be opened. The buffer is not cleared first, as
// a decoder's output buffer need not be.
inline std::unique_ptr<unsigned char[]> libjpegDecode(const char* path)
{
    std::unique_ptr<unsigned char[]> pixels;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return pixels;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const std::size_t rowBytes = std::size_t(cinfo.output_width) * std::size_t(cinfo.output_components);
    pixels.reset(new unsigned char[rowBytes * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.get() + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return pixels;
}

} // namespace Nurvo::Bench
