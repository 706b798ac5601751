#pragma once

// What the objects of a component document ask to draw, read from their members
// and placed in a drawing area; no window needed. The renderer draws the result.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "markup/kxs_document.h"
#include "markup/kxs_object.h"

namespace pv {

// Coordinates are kept inside this range once placed, so that x + cx cannot
// overflow and GDI gets values it can take.
inline constexpr int kMaxComponentCoordinate = 1 << 24;

// "RGB(r,g,b)" into a COLORREF (0x00BBGGRR); false, colour untouched, when the
// three numbers cannot all be read.
bool ParseKxsRgb(std::wstring_view text, std::uint32_t& colour);
// A "Rect" colour: "RGBA(r,g,b,a)", else "RGB(r,g,b)" with alpha 0.
bool ParseKxsRectColour(std::wstring_view text, std::uint32_t& colour, int& alpha);
// "angle;RGB(r,g,b);RGB(r,g,b)".
bool ParseKxsGradient(std::wstring_view text, int& angle, std::uint32_t& from, std::uint32_t& to);
// "Info(radius,factor,threads)".
bool ParseKxsBlurInfo(std::wstring_view text, int& radius, int& factor, int& threads);

// A negative value counts from the far edge: -1 is the right (bottom) edge.
int ResolveEdge(int value, int extent);

// An int "x", "y", "cx" or "cy" member into the matching out; anything else changes nothing.
void ReadRegionEntry(const KxsMemberEntry<wchar_t>& entry, int& x, int& y, int& cx, int& cy);
// An int value, or a reference "Object.member" to the int member of the listed
// objects of that name (the last in file order wins). False, out untouched, when
// nothing is found.
bool ResolveIntReference(const KxsMemberEntry<wchar_t>& entry, const KxsStringDocument& document, int& out);
// ReadRegionEntry through ResolveIntReference.
void ResolveLayoutEntry(const KxsMemberEntry<wchar_t>& entry, const KxsStringDocument& document, int& x, int& y,
                        int& cx, int& cy);

enum class ComponentRectStyle { kPlain, kGradient, kBlur, kWallpaper };

struct ComponentRect {
    int x = 0, y = 0, cx = 0, cy = 0;
    std::wstring colour;          // "RGB(...)" or "RGBA(...)"; empty when not given
    int radius = 0;
    std::wstring align = L"Left";
    ComponentRectStyle style = ComponentRectStyle::kPlain;  // the last style key in member order
    std::wstring gradient;        // "Gradient" text
    std::wstring blur;            // "Blur" text
};

struct ComponentText {
    int x = 0, y = 0, cx = 0, cy = 0;
    int size = 10;
    std::uint32_t colour = 0x141414;  // RGB(20, 20, 20)
    std::wstring font = L"Segoe UI";
    std::wstring text = kKxsSentinelW;
};

// "Load": a value fetched from another file, shown, drawn as an icon or opened on click.
struct ComponentLoad {
    int x = 0, y = 0, cx = 0, cy = 0;
    std::wstring file = kKxsSentinelW;
    int isAnsi = 0;
    std::wstring region;
    std::wstring object = kKxsSentinelW;
    std::wstring get = kKxsSentinelW;
    std::wstring flag = kKxsSentinelW;
    std::wstring hitFlag = kKxsSentinelW;
};

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
};

ComponentRect ReadComponentRect(const kxs::parser::basic_object<wchar_t>& object, const KxsStringDocument& document);
// Centring first ("CenterWidth", "CenterHeight" in the alignment), then the edge-relative forms.
void PlaceComponentRect(ComponentRect& rect, int areaWidth, int areaHeight);

// A "Time" member replaces the text, where it stands in member order, with the
// two-digit hour, minute or second of `now`; "%20" and "%10" are undone after the walk.
ComponentText ReadComponentText(const kxs::parser::basic_object<wchar_t>& object, const ClockTime& now);
void PlaceComponentText(ComponentText& text, int areaWidth, int areaHeight);

ComponentLoad ReadComponentLoad(const kxs::parser::basic_object<wchar_t>& object);

// A "Load" file path as written: "%20" to a blank, then "%Local" to the Components
// folder. Nothing when the path as written reaches the network; the Components
// folder itself is trusted wherever the user's profile keeps it.
std::optional<std::wstring> ExpandComponentPath(std::wstring path, const std::wstring& componentsDir);
// A path that names another machine (\\server\share, //server, \\?\UNC\...) or a
// device (\\.\...); the long local form \\?\C:\ is not one.
bool IsNetworkPath(std::wstring_view path);

}  // namespace pv
