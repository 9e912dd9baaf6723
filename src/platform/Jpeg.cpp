// JPEG reading and writing on libjpeg: 24-bit blue-green-red rows.
#include "platform/Jpeg.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// mgr has to stay the first member: libjpeg only keeps a pointer to it, and OnError casts that
// pointer back to the whole struct to find the jump buffer.
struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its stock handler ends the process. The
// jump lands in the setjmp of the DecodeInto or EncodeInto call that is running.
void OnError(j_common_ptr info) {
  ErrorJump* e = reinterpret_cast<ErrorJump*>(info->err);
  std::longjmp(e->jump, 1);
}

// These two keep libjpeg's own messages off stderr.
void Silent(j_common_ptr, int) {}
void SilentOutput(j_common_ptr) {}

// Runs the decoder; kept free of objects with destructors because a fault
// leaves through longjmp.
bool DecodeInto(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint8_t>* bgr) {
  jpeg_decompress_struct info;
  ErrorJump err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = Silent;
  err.mgr.output_message = SilentOutput;
  // setjmp returns 0 when first called; a libjpeg fault further down comes back here with 1. The
  // pixel vector belongs to the caller, so the jump skips no destructor of it.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Checked on the header alone, before any pixel memory is taken. The largest picture let through
  // needs 8192 x 8192 x 3 = 201326592 bytes.
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kJpegMaxSide ||
      info.image_height > kJpegMaxSide) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Has to stand between jpeg_read_header, which sets a default output format, and
  // jpeg_start_decompress, which acts on it. The library then writes blue-green-red itself and no
  // swap pass is needed.
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  const size_t pitch = static_cast<size_t>(info.output_width) * 3;
  bgr->resize(pitch * info.output_height);
  // jpeg_read_scanlines advances output_scanline, which both picks the next row's place and ends
  // the loop.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = bgr->data() + pitch * info.output_scanline;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
  }
  bool complete = info.output_scanline == info.output_height;
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  // Finishing before all rows are read is an error to libjpeg; destroying alone is allowed at any
  // stage.
  if (complete) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return complete;
}

bool EncodeInto(int width, int height, const uint8_t* bgr, int pitch, unsigned char** mem,
                unsigned long* memSize, int quality) {
  jpeg_compress_struct info;
  ErrorJump err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = Silent;
  err.mgr.output_message = SilentOutput;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, mem, memSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  // The defaults depend on in_color_space, so it is set before this call, and the quality after
  // it, or the defaults would replace it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The cast only satisfies libjpeg's row type; the encoder reads the pixels. Stepping by pitch
    // skips any padding at the end of a row.
    JSAMPROW row = const_cast<uint8_t*>(bgr) + static_cast<size_t>(pitch) * info.next_scanline;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint8_t>* bgr) {
  if (!data || size < 4 || !width || !height || !bgr) return false;
  return DecodeInto(data, size, width, height, bgr);
}

bool EncodeJpeg(int width, int height, const uint8_t* bgr, int pitch, std::vector<uint8_t>* out,
                int quality) {
  // A width of 5 needs a pitch of at least 15. A negative pitch, as for rows stored bottom-up, is
  // refused too.
  if (width <= 0 || height <= 0 || !bgr || !out || pitch < width * 3) return false;
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  // With mem null, libjpeg allocates the buffer with malloc and enlarges it as needed, which is
  // why it is released with free and not delete.
  bool ok = EncodeInto(width, height, bgr, pitch, &mem, &memSize, quality);
  if (ok && mem) out->assign(mem, mem + memSize);
  std::free(mem);
  return ok && !out->empty();
}

bool WriteJpegFile(const std::string& hostPath, int width, int height, const uint8_t* bgr, int pitch) {
  std::vector<uint8_t> bytes;
  if (!EncodeJpeg(width, height, bgr, pitch, &bytes)) return false;
  std::FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a short write. It
  // also flushes the last buffered bytes, so its failure counts as a failed write.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace plat
