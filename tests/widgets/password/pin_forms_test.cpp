/*
 * Checks the stored forms of a PIN without any window: the old scrambled text, the hashed "p1$"
 * text, and the key derivation and byte encoding used for hashing. ScramblePin and
 * UnscrambleStoredPin are run against each other for all six-digit entries, while the derivation
 * is held against known results. CheckTypedPin comes last and joins the parts: ClassifyStoredPin's
 * kinds show in which stored forms it accepts and for which it asks for a restore.
 */
#include "widgets/password/pin_forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

#include "widgets/password/pin_hash.h"

namespace {

// Leading zeros are kept, so 42 becomes 000042; eight places hold the six digits and the closing
// null.
std::wstring SixDigits(int n) {
    wchar_t text[8];
    std::swprintf(text, 8, L"%06d", n);
    return text;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (std::uint8_t b : bytes) {
        // Two digits for each byte, so 0x0A gives 0a; the third place of pair is for the null.
        std::snprintf(pair, sizeof pair, "%02x", b);
        text += pair;
    }
    return text;
}

TEST(PinForms, EveryEntryComesBackFromItsScrambledForm) {
    EXPECT_EQ(ScramblePin(L"000000"), L"0");
    for (int n = 0; n < 1000000; ++n) {
        const std::wstring digits = SixDigits(n);
        const std::wstring stored = ScramblePin(digits);
        // The text "0" belongs to 000000 alone. Another entry scrambled to it would open with the
        // wrong PIN.
        if (n > 0) {
            ASSERT_NE(stored, L"0") << n;
        }
        // _wtoi drops leading zeros, so this compares the numbers only; the next check takes the
        // six digits as typed.
        ASSERT_EQ(_wtoi(UnscrambleStoredPin(stored).c_str()), n) << n;
        ASSERT_TRUE(ScrambledPinMatches(stored, digits)) << n;
    }
    EXPECT_EQ(UnscrambleStoredPin(L""), L"000000");
    EXPECT_EQ(UnscrambleStoredPin(L"abc"), L"000000");
}

TEST(PinForms, StoredFormsAreToldApart) {
    // Length 3 + 11 + 1 + 22 = 37. The 22 characters hold 132 bits for a 128-bit digest, so the
    // last four must be zero: k has the value 48, binary 110000, and passes, while z, 63, does
    // not.
    const std::wstring good = L"p1$" + std::wstring(11, L'.') + L"$" + std::wstring(22, L'z').replace(21, 1, L"k");
    struct Case {
        std::wstring stored;
        StoredPinKind kind;
    } cases[] = {
        {L"zny!CEYO", StoredPinKind::kNone},
        {L"xxzny!CEYOxx", StoredPinKind::kNone},
        {good, StoredPinKind::kHashed},
        {L"p1$", StoredPinKind::kMalformed},
        {L"p1$abc", StoredPinKind::kMalformed},
        {good.substr(0, good.size() - 1), StoredPinKind::kMalformed},  // digest too short
        {good + L".", StoredPinKind::kMalformed},                      // too long
        {good.substr(0, 36) + L"z", StoredPinKind::kMalformed},        // padding bits set
        {L"p1$" + std::wstring(11, L'!') + good.substr(14), StoredPinKind::kMalformed},
        {L"p1$" + std::wstring(11, L'.') + L"#" + good.substr(15), StoredPinKind::kMalformed},
        {L"0", StoredPinKind::kScrambled},
        {L"", StoredPinKind::kScrambled},
        {L"-123456789", StoredPinKind::kScrambled},
        {L"p2$x", StoredPinKind::kScrambled},
    };
    // The no-PIN mark counts anywhere in the text. The prefix p1$ then leads to hashed or
    // malformed, and whatever is left, p2$x included, is taken as scrambled.
    for (const Case& c : cases) EXPECT_EQ(ClassifyStoredPin(c.stored), c.kind) << std::string(c.stored.begin(), c.stored.end());
}

TEST(PinForms, BytesRoundTripThroughTheAlphabet) {
    std::vector<std::uint8_t> bytes(16);
    for (int round = 0; round < 64; ++round) {
        // The cast wraps at 256: round 63 with i = 15 gives 2331 + 165 = 2496, stored as 192. The
        // rounds thus reach low and high byte values.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(round * 37 + i * 11);
        const std::wstring text = EncodePinBytes(bytes.data(), bytes.size());
        // 16 bytes are 128 bits; at six bits a character that takes 21 full characters and a 22nd
        // for the last two.
        ASSERT_EQ(text.size(), 22u);
        for (wchar_t c : text) ASSERT_TRUE(std::iswalnum(c) || c == L'.' || c == L'/');
        std::vector<std::uint8_t> back(16);
        ASSERT_TRUE(DecodePinBytes(text, back.data(), back.size()));
        EXPECT_EQ(back, bytes);
    }
    const std::uint8_t zero[8] = {};
    EXPECT_EQ(EncodePinBytes(zero, 8), L"...........");
    const std::uint8_t ff[2] = {0xFF, 0xFF};
    // The 16 set bits split into 63, 63 and 1111 with two zero bits added, which is 60; the
    // alphabet has z at 63 and w at 60.
    EXPECT_EQ(EncodePinBytes(ff, 2), L"zzw");
}

TEST(PinHash, KnownPbkdf2Sha256Vectors) {
    struct Case {
        std::string password, salt;
        std::uint32_t iterations;
        std::size_t length;
        std::string hex;
    } cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1"
         "e30bd509112041d3a19783"},
    };
    // The same input with 1 and 4096 rounds tests the repeated hashing. The 64-byte result needs a
    // second 32-byte SHA-256 block, so it tests the block counter as well.
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(c.length);
        ASSERT_TRUE(DerivePbkdf2Sha256(c.password, reinterpret_cast<const std::uint8_t*>(c.salt.data()), c.salt.size(),
                                       c.iterations, out.data(), out.size()));
        EXPECT_EQ(Hex(out), c.hex) << c.password << " " << c.iterations;
    }
}

TEST(PinHash, AHashedFormAcceptsItsPinOnly) {
    const std::optional<std::wstring> stored = MakeStoredPin(L"482916");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 37u);
    EXPECT_EQ(stored->substr(0, 3), L"p1$");
    EXPECT_EQ(ClassifyStoredPin(*stored), StoredPinKind::kHashed);
    EXPECT_NE(*MakeStoredPin(L"482916"), *stored);  // a fresh salt each time
    // Five digits or a letter give no form at all, so callers have to test the result before using
    // it.
    EXPECT_FALSE(MakeStoredPin(L"48291"));
    EXPECT_FALSE(MakeStoredPin(L"48291a"));

    const std::wstring scrambled = ScramblePin(L"135790");
    struct Case {
        std::wstring stored, typed;
        // restore marks an accepted old form that should be replaced by a hashed one; it stays
        // false for a refused PIN and for a form already hashed.
        bool accepted, restore;
    } cases[] = {
        {*stored, L"482916", true, false},
        {*stored, L"482917", false, false},
        {*stored, L"000000", false, false},
        {*stored, L"48291", false, false},
        {stored->substr(0, 36) + (stored->back() == L'.' ? L"0" : L"."), L"482916", false, false},
        {L"p1$garbage", L"000000", false, false},
        {L"zny!CEYO", L"000000", false, false},
        {L"0", L"000000", true, true},
        {L"", L"000000", true, true},
        {L"0", L"000001", false, false},
        {scrambled, L"135790", true, true},
        {scrambled, L"135791", false, false},
    };
    for (const Case& c : cases) {
        const PinCheck check = CheckTypedPin(c.stored, c.typed);
        EXPECT_EQ(check.accepted, c.accepted) << std::string(c.stored.begin(), c.stored.end()) << " "
                                              << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(check.restore, c.restore);
    }
}

}  // namespace
