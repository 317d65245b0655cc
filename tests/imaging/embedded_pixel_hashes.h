/* Expected width, height and pixel hash for each embedded picture path, compared by the
   embedded-pixels test. */
constexpr PixelHash kPixelHashes[] = {
    {"", 0, 0, 0},
};
