/*
 * Feeds short mark-up texts through the document parser and checks the rect, text and load
 * structures read from them. Reading and placing are two steps: a read function fills the fields
 * from one object, then a place function turns negative and centred values into coordinates for an
 * area of given width and height. Colour, gradient, blur and path texts also go straight to their
 * own parsers. No window is involved, as the tests compare fields and returned strings.
 */
#include "markup/component_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Object = kxs::parser::basic_object<wchar_t>;

// The first listed object of that name (duplicates carry '^').
Object ObjectOf(KxsStringDocument& document, const std::wstring& stored) {
    // The look-up goes through document.objects, so the parse has to run first.
    document.Parse();
    return document.objects->at(stored);
}

// The document goes along with the object because a rect's numbers may name a member of another
// object, as in x("Panel.cx").
pv::ComponentRect RectOf(const std::wstring& text, const std::wstring& stored = L"Rect") {
    KxsStringDocument document(text.c_str());
    return pv::ReadComponentRect(ObjectOf(document, stored), document);
}

// The clock time matters to a Time member only, so the other tests leave it at its default.
pv::ComponentText TextOf(const std::wstring& text, pv::ClockTime now = {}) {
    KxsStringDocument document(text.c_str());
    return pv::ReadComponentText(ObjectOf(document, L"Text"), now);
}

TEST(ComponentLayout, NegativeValuesCountFromTheFarEdge) {
    pv::ComponentRect rect = RectOf(L"Rect{x(-1),y(-11),cx(-1),cy(5)}");
    // A negative value v becomes v + extent + 1, so -1 is the far edge itself: x is -1 + 200 + 1 =
    // 200 and y is -11 + 100 + 1 = 90. The positive cy stays 5.
    pv::PlaceComponentRect(rect, 200, 100);
    EXPECT_EQ(rect.x, 200);
    EXPECT_EQ(rect.cx, 200);
    EXPECT_EQ(rect.y, 90);
    EXPECT_EQ(rect.cy, 5);

    pv::ComponentText text = TextOf(L"Text{x(-1),cx(-1),y(3)}");
    pv::PlaceComponentText(text, 120, 50);
    EXPECT_EQ(text.x, 120);
    EXPECT_EQ(text.cx, 120);
    EXPECT_EQ(text.y, 3);
}

TEST(ComponentLayout, AlignmentCentresBeforeTheEdgesAreResolved) {
    pv::ComponentRect both = RectOf(L"Rect{x(0),y(0),cx(40),cy(20),Align(\"CenterWidth|CenterHeight\")}");
    // Centring adds half the area and takes off half the size: 0 + 100 - 20 = 80 across and 0 + 50
    // - 10 = 40 down.
    pv::PlaceComponentRect(both, 200, 100);
    EXPECT_EQ(both.x, 80);
    EXPECT_EQ(both.y, 40);

    pv::ComponentRect across = RectOf(L"Rect{x(5),y(7),cx(40),cy(20),Align(\"CenterWidth\")}");
    // With centring on, x is an offset from the centred place: 5 + 100 - 20 = 85. Only the width
    // is centred here, so y keeps its 7.
    pv::PlaceComponentRect(across, 200, 100);
    EXPECT_EQ(across.x, 85);
    EXPECT_EQ(across.y, 7);

    // The centred x is -30 + 100 - 20 = 50: not negative any more, so no edge rule.
    pv::ComponentRect shifted = RectOf(L"Rect{x(-30),cx(40),Align(\"CenterWidth\")}");
    pv::PlaceComponentRect(shifted, 200, 100);
    // With the edge rule first, x would be -30 + 200 + 1 = 171 before centring and 251 after it,
    // so 50 pins the order.
    EXPECT_EQ(shifted.x, 50);
}

TEST(ComponentLayout, ExtremeValuesStayInsideTheCoordinateRange) {
    pv::ComponentRect rect = RectOf(L"Rect{x(2147483647),cx(2147483647),y(-2147483647),Align(\"CenterWidth\")}");
    // Adding half the width to 2147483647 would overflow a plain int. At the other end y is still
    // hugely negative after the edge rule, -2147483647 + 100 + 1, and has to stop at the lower
    // limit.
    pv::PlaceComponentRect(rect, 200, 100);
    EXPECT_EQ(rect.x, pv::kMaxComponentCoordinate);
    EXPECT_EQ(rect.cx, pv::kMaxComponentCoordinate);
    EXPECT_EQ(rect.y, -pv::kMaxComponentCoordinate);
}

TEST(ComponentLayout, ReferencesTakeTheIntMemberOfTheNamedObject) {
    const std::wstring text =
        L"Panel{cx(120),cy(\"text\")}"
        L"Rect{x(\"Panel.cx\"),y(\"Panel.cy\"),cx(\"Panel.cx\"),cy(\"Nobody.cx\")}"
        L"Panel{cx(140)}";
    pv::ComponentRect rect = RectOf(text);
    EXPECT_EQ(rect.x, 140) << "the last Panel in file order wins";
    EXPECT_EQ(rect.cx, 140);
    EXPECT_EQ(rect.y, 0) << "a string member is no int";
    EXPECT_EQ(rect.cy, 0) << "no such object";
}

TEST(ComponentLayout, MalformedReferencesResolveToNothing) {
    for (const wchar_t* reference : {L"Panelcx", L".cx", L"Panel.", L"ObjectNameOfSixteen.cx",
                                     L"Panel.memberNameOfSixteen", L"$hidden.cx"}) {
        // Panel and $hidden are both written with cx(9), so a reference to either that got through
        // would give 9 instead of 0.
        const std::wstring text = L"Panel{cx(9)}$hidden{cx(9)}Rect{cx(\"" + std::wstring(reference) + L"\")}";
        EXPECT_EQ(RectOf(text).cx, 0) << std::string(reference, reference + wcslen(reference));
    }
    // A name of exactly 15 characters still resolves; the longer ones above have 19.
    EXPECT_EQ(RectOf(L"ObjectNameOf15c{cx(9)}Rect{cx(\"ObjectNameOf15c.cx\")}").cx, 9);
}

// The order of the keys decides, not their kind: swapping Gradient and Blur swaps the style.
// LimpidDesign counts by being there as an int, so even LimpidDesign(0) selects the wallpaper. A
// key whose value has the wrong type, such as Gradient(5), leaves the rect plain.
TEST(ComponentLayout, TheLastStyleKeyDecides) {
    struct Case {
        const wchar_t* members;
        pv::ComponentRectStyle style;
    } cases[] = {
        {L"Color(\"RGB(1,2,3)\")", pv::ComponentRectStyle::kPlain},
        {L"Gradient(\"0;RGB(1,2,3);RGB(4,5,6)\"),Blur(\"Info(3,1,0)\")", pv::ComponentRectStyle::kBlur},
        {L"Blur(\"Info(3,1,0)\"),Gradient(\"0;RGB(1,2,3);RGB(4,5,6)\")", pv::ComponentRectStyle::kGradient},
        {L"Blur(\"Info(3,1,0)\"),LimpidDesign(0)", pv::ComponentRectStyle::kWallpaper},
        {L"LimpidDesign(\"yes\")", pv::ComponentRectStyle::kPlain},  // another class counts as absent
        {L"Gradient(5)", pv::ComponentRectStyle::kPlain},
    };
    for (const Case& c : cases) {
        const std::wstring text = L"Rect{x(1)," + std::wstring(c.members) + L"}";
        EXPECT_EQ(RectOf(text).style, c.style) << std::string(c.members, c.members + wcslen(c.members));
    }
}

TEST(ComponentLayout, ColourTexts) {
    std::uint32_t colour = 7;
    int alpha = 9;
    EXPECT_TRUE(pv::ParseKxsRectColour(L"RGBA(255,0,0,128)", colour, alpha));
    // Red sits in the lowest byte, as in a COLORREF, so pure red is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(colour, 0x0000FFu);
    EXPECT_EQ(alpha, 128);
    EXPECT_TRUE(pv::ParseKxsRectColour(L"RGB(0, 255,16)", colour, alpha));
    EXPECT_EQ(colour, 0x10FF00u);
    // RGB carries no alpha and sets it to 0; the 128 of the call before must not survive.
    EXPECT_EQ(alpha, 0);
    // The mark-up ends an unquoted value at its first ')', so the closing one is never required.
    EXPECT_TRUE(pv::ParseKxsRgb(L"RGB(1,2,3", colour));
    EXPECT_EQ(colour, 0x030201u);

    // Known values before the failing calls: a text that is refused must leave both outputs as
    // they were. A space is accepted after a comma, as above, but not before one or before the
    // bracket.
    colour = 7;
    alpha = 9;
    for (const wchar_t* bad : {L"", L"RGB(1,2)", L"rgb(1,2,3)", L"RGBA(1,2,3)", L"RGB (1,2,3)", L"RGB(1 ,2,3)"})
        EXPECT_FALSE(pv::ParseKxsRectColour(bad, colour, alpha)) << std::string(bad, bad + wcslen(bad));
    EXPECT_EQ(colour, 7u);
    EXPECT_EQ(alpha, 9);

    int angle = 0;
    std::uint32_t from = 0, to = 0;
    EXPECT_TRUE(pv::ParseKxsGradient(L"90;RGB(255,0,0);RGB(0,0,255)", angle, from, to));
    EXPECT_EQ(angle, 90);
    EXPECT_EQ(from, 0x0000FFu);
    EXPECT_EQ(to, 0xFF0000u);
    // Both colours are required; an angle with a single colour fails as a whole.
    EXPECT_FALSE(pv::ParseKxsGradient(L"90;RGB(255,0,0)", angle, from, to));

    int radius = 0, factor = 0, threads = 0;
    EXPECT_TRUE(pv::ParseKxsBlurInfo(L"Info(4,2,1)", radius, factor, threads));
    EXPECT_EQ(radius, 4);
    EXPECT_EQ(factor, 2);
    EXPECT_EQ(threads, 1);
    EXPECT_FALSE(pv::ParseKxsBlurInfo(L"Info(4)", radius, factor, threads));
    EXPECT_TRUE(pv::ParseKxsBlurInfo(L"Info(99999999999,1,0)", radius, factor, threads));
    EXPECT_EQ(radius, 2147483647) << "saturates instead of overflowing";
}

TEST(ComponentLayout, TextMembersAndTheirDefaults) {
    pv::ComponentText plain = TextOf(L"Text{x(1)}");
    EXPECT_EQ(plain.text, L"zny!CEYO");
    EXPECT_EQ(plain.size, 10);
    EXPECT_EQ(plain.font, L"Segoe UI");
    EXPECT_EQ(plain.colour, 0x141414u);

    pv::ComponentText full = TextOf(
        L"Text{Text(\"two%20words%10next\"),Size(\"big\"),Font(\"Microsoft%20YaHei\"),Color(\"RGB(0,0,255)\")}");
    // The two escapes do not share a number base: %20 is a space as in a URL, while %10 is a line
    // feed, whose decimal code is 10.
    EXPECT_EQ(full.text, L"two words\nnext");
    // Size wants an int, so the string "big" falls back to the default of 10.
    EXPECT_EQ(full.size, 10);
    EXPECT_EQ(full.font, L"Microsoft YaHei");
    EXPECT_EQ(full.colour, 0xFF0000u);

    // The second Font replaces the first even though it is no string, so the result is the default
    // font and not Arial.
    EXPECT_EQ(TextOf(L"Text{Font(\"Arial\"),Font(3)}").font, L"Segoe UI");
    EXPECT_EQ(TextOf(L"Text{Color(\"RGB(1,2\")}").colour, 0x141414u);
}

TEST(ComponentLayout, TimeReplacesTheTextWhereItStands) {
    // Three different one-digit values, so that a mixed-up field or a missing leading zero shows.
    const pv::ClockTime at{9, 5, 7};
    EXPECT_EQ(TextOf(L"Text{Time(\"Minute\")}", at).text, L"05");
    EXPECT_EQ(TextOf(L"Text{Time(\"Hour\")}", at).text, L"09");
    EXPECT_EQ(TextOf(L"Text{Time(\"Second\")}", at).text, L"07");
    // An unknown Time word leaves the text read so far; in the next line a later Text replaces the
    // time, as members apply in file order.
    EXPECT_EQ(TextOf(L"Text{Text(\"a\"),Time(\"Day\")}", at).text, L"a");
    EXPECT_EQ(TextOf(L"Text{Time(\"Hour\"),Text(\"later\")}", at).text, L"later");
}

TEST(ComponentLayout, LoadMembersAndTheirDefaults) {
    KxsStringDocument empty(L"Load{x(1)}");
    pv::ComponentLoad defaults = pv::ReadComponentLoad(ObjectOf(empty, L"Load"));
    EXPECT_EQ(defaults.file, L"zny!CEYO");
    EXPECT_EQ(defaults.object, L"zny!CEYO");
    EXPECT_EQ(defaults.get, L"zny!CEYO");
    EXPECT_EQ(defaults.flag, L"zny!CEYO");
    EXPECT_EQ(defaults.hitFlag, L"zny!CEYO");
    // Region defaults to an empty string, unlike the other strings, which get the same marker text
    // as a Text object without its own text.
    EXPECT_EQ(defaults.region, L"");
    EXPECT_EQ(defaults.isAnsi, 0);

    KxsStringDocument full(
        L"Load{x(1),y(2),cx(3),cy(4),File(\"%Local\\v.kxs\"),IsANSI(1),Region(\"Main\"),Object(\"O\"),"
        L"Get(\"k\"),Flag(\"DrawIcon\"),HitFlag(\"Open\")}");
    pv::ComponentLoad load = pv::ReadComponentLoad(ObjectOf(full, L"Load"));
    EXPECT_EQ(load.x, 1);
    EXPECT_EQ(load.y, 2);
    EXPECT_EQ(load.cx, 3);
    EXPECT_EQ(load.cy, 4);
    // Reading keeps the path as written; %Local is replaced later, by ExpandComponentPath.
    EXPECT_EQ(load.file, L"%Local\\v.kxs");
    EXPECT_EQ(load.isAnsi, 1);
    EXPECT_EQ(load.region, L"Main");
    EXPECT_EQ(load.object, L"O");
    EXPECT_EQ(load.get, L"k");
    EXPECT_EQ(load.flag, L"DrawIcon");
    EXPECT_EQ(load.hitFlag, L"Open");

    // ReadComponentLoad gets no document, so it has nowhere to look up "Panel.cx", and a string in
    // place of an int leaves cx at 0.
    KxsStringDocument referenced(L"Panel{cx(9)}Load{cx(\"Panel.cx\")}");
    EXPECT_EQ(pv::ReadComponentLoad(ObjectOf(referenced, L"Load")).cx, 0) << "a Load takes no references";
}

TEST(ComponentLayout, PathsFromDocuments) {
    // The "-" stands for a refused path, so a refusal shows up as a plain string mismatch.
    EXPECT_EQ(pv::ExpandComponentPath(L"%Local\\My%20Value.kxs", L"C:\\data\\Components").value_or(L"-"),
              L"C:\\data\\Components\\My Value.kxs");
    // The user's own Components folder may sit on a share; a document's path may not.
    EXPECT_EQ(pv::ExpandComponentPath(L"%Local\\v.kxs", L"\\\\server\\home\\Components").value_or(L"-"),
              L"\\\\server\\home\\Components\\v.kxs");
    // Either kind of slash counts, also mixed, and the long UNC and device forms are refused as
    // well.
    for (const wchar_t* path : {L"\\\\server\\share\\v.kxs", L"//server/share/v.kxs", L"\\/server\\v.kxs",
                                L"\\\\?\\UNC\\server\\share\\v.kxs", L"\\\\.\\pipe\\x"})
        EXPECT_FALSE(pv::ExpandComponentPath(path, L"C:\\c").has_value()) << std::string(path, path + wcslen(path));

    // The verdict depends on more than two leading slashes: \\?\C:\a.kxs begins with them but
    // names a local drive, while \\?\UNC\h\s names a share.
    struct Case {
        const wchar_t* path;
        bool network;
    } cases[] = {
        {L"C:\\a\\b.kxs", false}, {L"\\a\\b.kxs", false}, {L"b.kxs", false}, {L"", false},
        {L"\\\\?\\C:\\a.kxs", false}, {L"\\\\host\\s", true}, {L"//host/s", true}, {L"\\\\?\\UNC\\h\\s", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pv::IsNetworkPath(c.path), c.network) << std::string(c.path, c.path + wcslen(c.path));
}

}  // namespace
