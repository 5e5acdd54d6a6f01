/*
 * Reads a window's pixels back from the X server, then answers questions about them and can save
 * them as a PNG. Grab opens a scoped connection, reads the window's size, copies the image into a
 * row-major vector of RGB triples and closes the connection on return. At is the one checked
 * accessor: Mean, Count and the PNG writer all go through it, so a rectangle that reaches outside
 * the picture throws instead of reading past the vector. SavePng writes to a side file through
 * libpng and renames it only once everything succeeded.
 */
#include "window_picture.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <png.h>

// Xlib last: its macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

namespace {

// A connection to the X server, closed with the scope.
class Connection {
public:
    // An empty name passes null to XOpenDisplay, which makes Xlib use the DISPLAY variable; a
    // failed open leaves display_ null, and callers check Get.
    explicit Connection(const std::string& display)
        : display_(XOpenDisplay(display.empty() ? nullptr : display.c_str()))
    {
    }
    // Closes only a connection that was opened; copying is deleted so the display is closed
    // exactly once.
    ~Connection()
    {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* Get() const { return display_; }

private:
    Display* display_;
};

} // namespace

WindowPicture WindowPicture::Grab(const std::string& display, const std::string& window)
{
    WindowPicture picture;
    const Connection connection(display);
    // No server or no window id both give the empty picture, which Empty and SavePng treat as
    // nothing to show.
    if (connection.Get() == nullptr || window.empty()) {
        return picture;
    }
    // The id is parsed as decimal, the form xdotool prints it in.
    const auto id = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection.Get(), id, &attributes) == 0) {
        return picture;
    }
    // The whole window from its origin, at the size just read, with all planes in ZPixmap form so
    // XGetPixel yields one packed value per pixel.
    XImage* image = XGetImage(connection.Get(), id, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    // One entry per pixel, row by row, so At finds pixel (x, y) at y * width + x.
    picture.rgb.reserve(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Each channel is isolated with the image's own mask and shifted down by a fixed 16, 8
            // or 0 bits.
            picture.rgb.push_back({static_cast<int>((p & image->red_mask) >> 16),
                                   static_cast<int>((p & image->green_mask) >> 8),
                                   static_cast<int>(p & image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return picture;
}

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    }
    return true;
}

Rgb WindowPicture::At(int x, int y) const
{
    // Negative coordinates and coordinates at width or height throw; in a 3 x 2 picture, (3, 0)
    // and (0, 2) are already outside.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("outside the window picture");
    }
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
}

// Sums every pixel of the rectangle through At and divides by the count; the top row of a red,
// green, blue strip gives (255 + 0 + 0) / 3 = 85 for every channel.
std::array<double, 3> WindowPicture::Mean(int left, int top, int right, int bottom) const
{
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x, ++n) {
            const Rgb c = At(x, y);
            for (std::size_t i = 0; i < 3; ++i) {
                sum[i] += c[i];
            }
        }
    }
    for (double& s : sum) {
        // An empty rectangle, such as right equal to left, has n = 0 and yields zeros instead of
        // dividing by zero.
        s = n > 0 ? s / n : 0.0;
    }
    return sum;
}

int WindowPicture::Count(int left, int top, int right, int bottom,
                         const std::function<bool(const Rgb&)>& test) const
{
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            n += test(At(x, y)) ? 1 : 0;
        }
    }
    return n;
}

namespace {

void WriteRows(png_structp png, const WindowPicture& picture)
{
    // One buffer of width * 3 bytes is refilled for every row and handed to libpng a row at a
    // time.
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.At(x, y);
            for (std::size_t i = 0; i < 3; ++i) {
                row[static_cast<std::size_t>(x) * 3 + i] = static_cast<png_byte>(c[i]);
            }
        }
        png_write_row(png, row.data());
    }
}

// libpng reports a failure by a long jump back here: nothing in this frame needs destroying.
bool WritePng(png_structp png, png_infop info, std::FILE* file, const WindowPicture& picture)
{
    // setjmp returns non-zero when libpng jumps back on an error, and the write then reports
    // false.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // Order matters to libpng: header information first, then the rows, then the end of the
    // stream.
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    WriteRows(png, picture);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool WindowPicture::SavePng(const std::string& path) const
{
    if (Empty()) {
        return false;
    }
    // Written beside the target and renamed, so a half-written picture is never left there.
    const std::string part = path + ".part";
    // A target folder that does not exist fails here, before libpng is set up.
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // WritePng runs only when both libpng structures were created.
    bool written = info != nullptr && WritePng(png, info, file, *this);
    png_destroy_write_struct(&png, &info);
    // fclose is evaluated first, so the file is closed even after a failed write, and an error
    // while flushing also counts as failure.
    written = std::fclose(file) == 0 && written;
    // On any failure the part file is removed, so neither a partial picture nor the side file is
    // left behind.
    if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

} // namespace testsupport
