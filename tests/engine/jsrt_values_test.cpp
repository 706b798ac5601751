// Primitive values, strings, conversions, comparisons and errors, through the
// DLL's exports.
#include <cmath>
#include <limits>

#include "engine/engine_fixture.h"

namespace {

// A non-null value that the engine did not hand out. Calls given it must answer
// JsErrorInvalidArgument, so handles have to be recognized before they are used.
const JsValueRef kBogus = reinterpret_cast<JsValueRef>(0x5678);

class ValuesTest : public EngineTest {
protected:
    JsValueType TypeOf(JsValueRef value) {
        // Starts as a number that is no JsValueType, so a call that succeeds without writing its
        // output is noticed.
        JsValueType type = static_cast<JsValueType>(-1);
        EXPECT_TRUE(Ok(js.JsGetValueType(value, &type)));
        return type;
    }
    bool StrictEquals(JsValueRef a, JsValueRef b) {
        bool equal = false;
        EXPECT_TRUE(Ok(js.JsStrictEquals(a, b, &equal)));
        return equal;
    }
    // Copies by length rather than up to the first NUL, so embedded NULs survive into the
    // comparison.
    std::wstring Chars(JsValueRef string) {
        const wchar_t* chars = nullptr;
        size_t length = 0;
        EXPECT_TRUE(Ok(js.JsStringToPointer(string, &chars, &length)));
        // The marker avoids reading through a null pointer after a failed call, and it differs
        // from an empty string.
        if (!chars) return L"<none>";
        // The length leaves out the terminator: for "x" it is 1 and chars[1] is the NUL.
        EXPECT_EQ(chars[length], L'\0');
        return std::wstring(chars, length);
    }
};

TEST_F(ValuesTest, SingletonsAreStableAndTyped) {
    JsValueRef undefined[2], null[2], yes[2], no[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Ok(js.JsGetUndefinedValue(&undefined[i])));
        ASSERT_TRUE(Ok(js.JsGetNullValue(&null[i])));
        ASSERT_TRUE(Ok(js.JsGetTrueValue(&yes[i])));
        ASSERT_TRUE(Ok(js.JsGetFalseValue(&no[i])));
    }
    // These compare handles, not values: a singleton must be the same reference each time, whether
    // it comes from the API or as the result of a script.
    EXPECT_EQ(undefined[0], undefined[1]);
    EXPECT_EQ(null[0], null[1]);
    EXPECT_EQ(yes[0], yes[1]);
    EXPECT_EQ(no[0], no[1]);
    EXPECT_EQ(Run(L"undefined"), undefined[0]);
    EXPECT_EQ(Run(L"1 < 2"), yes[0]);

    JsValueRef converted = nullptr;
    ASSERT_TRUE(Ok(js.JsBoolToBoolean(true, &converted)));
    EXPECT_EQ(converted, yes[0]);
    ASSERT_TRUE(Ok(js.JsBoolToBoolean(false, &converted)));
    EXPECT_EQ(converted, no[0]);

    EXPECT_EQ(TypeOf(undefined[0]), JsUndefined);
    EXPECT_EQ(TypeOf(null[0]), JsNull);
    EXPECT_EQ(TypeOf(yes[0]), JsBoolean);
    EXPECT_EQ(js.JsGetNullValue(nullptr), JsErrorNullArgument);
}

TEST_F(ValuesTest, BooleanToBoolReadsOnlyBooleans) {
    bool value = false;
    EXPECT_TRUE(Ok(js.JsBooleanToBool(Run(L"true"), &value)));
    EXPECT_TRUE(value);
    EXPECT_TRUE(Ok(js.JsBooleanToBool(Run(L"false"), &value)));
    EXPECT_FALSE(value);
    // Set to true so that the check after the next call shows the failing call wrote false.
    value = true;
    EXPECT_EQ(js.JsBooleanToBool(Number(1), &value), JsErrorInvalidArgument);  // no truthiness
    EXPECT_FALSE(value);
    EXPECT_EQ(js.JsBooleanToBool(kBogus, &value), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsBooleanToBool(Run(L"true"), nullptr), JsErrorNullArgument);
}

TEST_F(ValuesTest, NumbersKeepEveryDouble) {
    // Covers a fraction, negative zero, both infinities, a very large value and the smallest
    // positive double, which is subnormal.
    const double values[] = {1.5, -0.0, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, 5e-324};
    for (double value : values) {
        double back = 0;
        ASSERT_TRUE(Ok(js.JsNumberToDouble(Number(value), &back)));
        EXPECT_EQ(back, value);
        // -0.0 == 0.0 holds, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    double back = 0;
    // NaN is tested apart from the loop because it never compares equal to itself.
    ASSERT_TRUE(Ok(js.JsNumberToDouble(Number(std::nan("")), &back)));
    EXPECT_TRUE(std::isnan(back));
    EXPECT_EQ(TypeOf(Number(2)), JsNumber);

    SetGlobal(L"negativeZero", Number(-0.0));
    // Converting -0 to text gives "0", so the sign is made visible by dividing: 1 / -0 is
    // -Infinity, while 1 / 0 would be Infinity.
    EXPECT_EQ(Text(Run(L"1 / negativeZero")), L"-Infinity");

    JsValueRef fromInt = nullptr;
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int.
    ASSERT_TRUE(Ok(js.JsIntToNumber(-2147483647 - 1, &fromInt)));
    ASSERT_TRUE(Ok(js.JsNumberToDouble(fromInt, &back)));
    EXPECT_EQ(back, -2147483648.0);

    // The 7 makes it visible that a refused call sets the output to 0.
    back = 7;
    EXPECT_EQ(js.JsNumberToDouble(String(L"1"), &back), JsErrorInvalidArgument);  // no coercion
    EXPECT_EQ(back, 0);
    EXPECT_EQ(js.JsDoubleToNumber(1, nullptr), JsErrorNullArgument);
}

TEST_F(ValuesTest, NumberToIntIsToInt32) {
    // The fraction is cut toward zero, then the value wraps modulo 2^32 into the signed range:
    // 4294967297 - 4294967296 is 1, and -2147483649 + 4294967296 is 2147483647. NaN and the
    // infinities give 0. A plain C++ cast would be undefined for the values out of range.
    const struct {
        double in;
        int out;
    } cases[] = {{3.9, 3},           {-3.9, -3},       {2147483648.0, -2147483647 - 1},
                 {4294967297.0, 1},  {-1, -1},         {std::nan(""), 0},
                 {1.0 / 0.0, 0},     {-1.0 / 0.0, 0},  {-2147483649.0, 2147483647}};
    for (const auto& c : cases) {
        // 12345 is none of the expected results, so an output left unwritten fails the comparison.
        int out = 12345;
        ASSERT_TRUE(Ok(js.JsNumberToInt(Number(c.in), &out)));
        EXPECT_EQ(out, c.out) << c.in;
    }
    int out = 5;
    EXPECT_EQ(js.JsNumberToInt(Run(L"'3'"), &out), JsErrorInvalidArgument);
    EXPECT_EQ(out, 0);
}

TEST_F(ValuesTest, StringsKeepUtf16CodeUnits) {
    // Embedded NUL, a surrogate pair and a lone surrogate survive both ways.
    const std::wstring text(L"a\0b\xD83D\xDE00\xDC00z", 7);
    JsValueRef string = String(text);
    // The text is a, NUL, b, D83D, DE00, DC00, z. Its length of 7 is passed explicitly, because a
    // constructor without it would stop at the NUL.
    EXPECT_EQ(Chars(string), text);
    EXPECT_EQ(TypeOf(string), JsString);
    SetGlobal(L"text", string);
    // Script counts code units, so the pair takes indexes 3 and 4 and the lone surrogate is at 5.
    EXPECT_EQ(Text(Run(L"text.length + ',' + text.charCodeAt(3).toString(16) + ',' + text.charCodeAt(5).toString(16)")),
              L"7,d83d,dc00");
    EXPECT_EQ(Chars(Run(L"'\\u4e2d\\u6587' + String.fromCharCode(0xD83D, 0xDE00)")), L"\x4E2D\x6587\xD83D\xDE00");
    // Even an empty string must give a non-null pointer, or Chars would return its marker.
    EXPECT_EQ(Chars(String(L"")), L"");
}

TEST_F(ValuesTest, CreateStringReadsUtf8) {
    const char utf8[] = "h\xC3\xA9llo \xE4\xB8\xAD \xF0\x9F\x98\x80";
    JsValueRef string = nullptr;
    // The minus 1 leaves out the literal's terminating NUL, which would otherwise become part of
    // the string.
    ASSERT_TRUE(Ok(js.JsCreateString(utf8, sizeof utf8 - 1, &string)));
    // Two bytes become the one unit E9, three become 4E2D, and the four-byte sequence becomes a
    // surrogate pair.
    EXPECT_EQ(Chars(string), L"h\xE9llo \x4E2D \xD83D\xDE00");
    // Only `length` bytes are read; invalid bytes become U+FFFD.
    ASSERT_TRUE(Ok(js.JsCreateString("ab\xFF" "cd", 4, &string)));
    // The fourth byte is c, so d is not read. The literals are split because c would otherwise
    // count as another hex digit of the escape.
    EXPECT_EQ(Chars(string), L"ab\xFFFD" L"c");
    ASSERT_TRUE(Ok(js.JsCreateString("\xE4\xB8", 2, &string)));
    // A three-byte sequence cut after two bytes gives one replacement character for each byte, not
    // one for the whole.
    EXPECT_EQ(Chars(string), L"\xFFFD\xFFFD");
    // A null pointer is refused even with length 0, so an empty string needs a real pointer.
    EXPECT_EQ(js.JsCreateString(nullptr, 0, &string), JsErrorNullArgument);
    EXPECT_EQ(js.JsPointerToString(nullptr, 0, &string), JsErrorNullArgument);
}

TEST_F(ValuesTest, StringToPointerNeedsAString) {
    // Both outputs start with values that could pass for a result, to show that a failing call
    // resets them.
    const wchar_t* chars = L"untouched";
    size_t length = 9;
    EXPECT_EQ(js.JsStringToPointer(Number(1), &chars, &length), JsErrorInvalidArgument);
    EXPECT_EQ(chars, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(js.JsStringToPointer(kBogus, &chars, &length), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsStringToPointer(String(L"x"), nullptr, &length), JsErrorNullArgument);
    EXPECT_EQ(js.JsStringToPointer(String(L"x"), &chars, nullptr), JsErrorNullArgument);
}

TEST_F(ValuesTest, ConvertValueToStringIsToString) {
    const struct {
        const wchar_t* script;
        const wchar_t* text;
    } cases[] = {
        {L"undefined", L"undefined"},  {L"null", L"null"},        {L"true", L"true"},
        {L"1.5", L"1.5"},              {L"0 / 0", L"NaN"},        {L"1e21", L"1e+21"},
        {L"-0", L"0"},                 {L"[1, [2, 3]]", L"1,2,3"}, {L"({})", L"[object Object]"},
        {L"new Error('msg')", L"Error: msg"},
        {L"({ toString: function () { return 'custom'; } })", L"custom"},
    };
    // Object literals stand in parentheses in the table because a leading brace would be parsed as
    // a block. 1e21 is the first power of ten that script writes with an exponent.
    for (const auto& c : cases) EXPECT_EQ(Text(Run(c.script)), c.text) << testing::PrintToString(c.script);

    JsValueRef string = String(L"same");
    JsValueRef converted = nullptr;
    ASSERT_TRUE(Ok(js.JsConvertValueToString(string, &converted)));
    // A string is returned as the same handle, not as a copy.
    EXPECT_EQ(converted, string);
}

TEST_F(ValuesTest, ConvertValueToStringReportsThrows) {
    JsValueRef converted = reinterpret_cast<JsValueRef>(1);
    // Converting a symbol to a string throws by the language's own rules, with no script function
    // involved.
    EXPECT_EQ(js.JsConvertValueToString(Run(L"Symbol('s')"), &converted), JsErrorScriptException);
    EXPECT_EQ(converted, nullptr);
    // The exception has to be taken before the next Run, which would otherwise be refused.
    EXPECT_EQ(TakeException().rfind(L"TypeError", 0), 0u);
    EXPECT_EQ(js.JsConvertValueToString(Run(L"({ toString: function () { throw 'no'; } })"), &converted),
              JsErrorScriptException);
    EXPECT_EQ(TakeException(), L"no");
    EXPECT_EQ(js.JsConvertValueToString(kBogus, &converted), JsErrorInvalidArgument);
    // A null value handle is an invalid argument; JsErrorNullArgument is what the tests see for
    // null pointers to outputs or source text.
    EXPECT_EQ(js.JsConvertValueToString(nullptr, &converted), JsErrorInvalidArgument);
}

TEST_F(ValuesTest, StrictEqualsIsTripleEquals) {
    EXPECT_FALSE(StrictEquals(Number(std::nan("")), Number(std::nan(""))));
    EXPECT_TRUE(StrictEquals(Number(0.0), Number(-0.0)));
    // The two strings are made separately, so they must be compared by content.
    EXPECT_TRUE(StrictEquals(String(L"abc"), Run(L"'ab' + 'c'")));
    EXPECT_FALSE(StrictEquals(Number(1), String(L"1")));
    JsValueRef object = Run(L"({})");
    EXPECT_TRUE(StrictEquals(object, object));
    // Two objects with the same content are still different objects.
    EXPECT_FALSE(StrictEquals(object, Run(L"({})")));
    bool equal = true;
    EXPECT_EQ(js.JsStrictEquals(object, kBogus, &equal), JsErrorInvalidArgument);
    EXPECT_FALSE(equal);
}

TEST_F(ValuesTest, ValueTypesOfEveryKind) {
    const struct {
        const wchar_t* script;
        JsValueType type;
    } cases[] = {
        {L"undefined", JsUndefined},           {L"null", JsNull},
        {L"42", JsNumber},                     {L"'s'", JsString},
        {L"false", JsBoolean},                 {L"({})", JsObject},
        {L"(function () {})", JsFunction},     {L"Math.max", JsFunction},
        {L"new Error('e')", JsError},          {L"new TypeError('t')", JsError},
        {L"[1]", JsArray},                     {L"Symbol('x')", JsSymbol},
        {L"new ArrayBuffer(4)", JsArrayBuffer}, {L"new Uint8Array(2)", JsTypedArray},
        {L"new Float64Array(2)", JsTypedArray}, {L"new DataView(new ArrayBuffer(4))", JsDataView},
        {L"new Date(0)", JsObject},            {L"/x/", JsObject},
    };
    // Errors, arrays and buffers have types of their own, while a Date and a regular expression
    // are reported as plain objects, so a host cannot tell those two apart by type.
    for (const auto& c : cases) EXPECT_EQ(TypeOf(Run(c.script)), c.type) << testing::PrintToString(c.script);
    // Starts as JsNumber to show that the failing call resets it to JsUndefined.
    JsValueType type = JsNumber;
    EXPECT_EQ(js.JsGetValueType(kBogus, &type), JsErrorInvalidArgument);
    EXPECT_EQ(type, JsUndefined);
    EXPECT_EQ(js.JsGetValueType(Id(L"name"), &type), JsErrorInvalidArgument);  // a property id is no value
}

TEST_F(ValuesTest, CreatedErrorsAreThrowableErrors) {
    JsValueRef error = nullptr;
    JsValueRef typeError = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateError(String(L"plain"), &error)));
    ASSERT_TRUE(Ok(js.JsCreateTypeError(String(L"typed"), &typeError)));
    EXPECT_EQ(TypeOf(error), JsError);
    EXPECT_EQ(TypeOf(typeError), JsError);
    EXPECT_EQ(Text(error), L"Error: plain");
    EXPECT_EQ(Text(typeError), L"TypeError: typed");
    SetGlobal(L"made", typeError);
    // The key count of 0 means that message can be read but is not an enumerable property of the
    // error.
    EXPECT_EQ(Text(Run(L"(made instanceof TypeError) + ' ' + Object.keys(made).length + ' ' + made.message")),
              L"true 0 typed");
    EXPECT_EQ(js.JsCreateError(kBogus, &error), JsErrorInvalidArgument);
    // The variable held a valid error until now; a failing call overwrites it with null, so an
    // output should not be the only copy of a handle still needed.
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(js.JsCreateTypeError(String(L"x"), nullptr), JsErrorNullArgument);
}

TEST_F(ValuesTest, ValueCallsNeedACurrentContext) {
    // Made while the context is still current, so the conversion below can fail only for lack of a
    // context.
    JsValueRef value = String(L"x");
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(JS_INVALID_REFERENCE)));
    JsValueRef out = nullptr;
    bool flag = false;
    EXPECT_EQ(js.JsGetUndefinedValue(&out), JsErrorNoCurrentContext);
    EXPECT_EQ(js.JsIntToNumber(1, &out), JsErrorNoCurrentContext);
    EXPECT_EQ(js.JsConvertValueToString(value, &out), JsErrorNoCurrentContext);
    // Although this query is allowed while an exception is pending, it still needs a context.
    EXPECT_EQ(js.JsHasException(&flag), JsErrorNoCurrentContext);
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(context)));
}

}  // namespace
