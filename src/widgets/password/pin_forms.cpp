/*
 * Converts PINs between typed digits and their two stored forms without touching settings or
 * windows. ClassifyStoredPin tells the forms apart, and the result decides whether a caller goes
 * on to ParseHashedPin or ScrambledPinMatches. The hashed form passes through a six-bit text
 * coding in both directions, while the old form is undone by reversing its integer arithmetic.
 */
#include "widgets/password/pin_forms.h"

#include <cstdlib>
#include <cwchar>

namespace {

// The old form's constants. B is a prime above every six-digit entry and A is larger and
// prime to it, so n x A / B never divides exactly and the "+ 1" of the way back gives n;
// C is negative, so no entry but 000000 scrambles to 0, and (n x A / B - C) x D stays
// within 32 bits for every entry.
constexpr long long kScrambleA = 1000033;
constexpr long long kScrambleB = 1000003;
constexpr long long kScrambleC = -7919;
constexpr long long kScrambleD = 2099;

constexpr wchar_t kAlphabet[] = L"./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Gives 0 for '.', 2 for '0', 12 for 'A', 38 for 'a' and 63 for 'z'; -1 marks a foreign character.
int AlphabetIndex(wchar_t c) {
    for (int i = 0; i < 64; ++i)
        if (kAlphabet[i] == c) return i;
    return -1;
}

// Rounds up to whole characters: 8 bytes take 69 / 6 = 11, 16 bytes take 133 / 6 = 22.
std::size_t EncodedLength(std::size_t count) { return (count * 8 + 5) / 6; }

// Text that is no number reads as 0. The wide result lets the products, up to about 10^12, be
// formed without overflow.
long long ReadDecimal(const std::wstring& text) { return _wtoi(text.c_str()); }

std::wstring Low32Decimal(long long t) { return std::to_wstring(static_cast<std::int32_t>(static_cast<std::uint32_t>(t))); }

}  // namespace

// The marker is looked for before the tag, so it wins wherever it stands. kHashed promises that
// ParseHashedPin succeeds on the same text, which CheckTypedPin relies on.
StoredPinKind ClassifyStoredPin(std::wstring_view stored) {
    if (stored.find(kNoPinStored) != std::wstring_view::npos) return StoredPinKind::kNone;
    if (stored.substr(0, 3) == kHashedPinTag)
        return ParseHashedPin(stored) ? StoredPinKind::kHashed : StoredPinKind::kMalformed;
    return StoredPinKind::kScrambled;
}

std::wstring ScramblePin(const std::wstring& digits) {
    const long long n = ReadDecimal(digits);
    if (n == 0) return L"0";
    // For 123456 the steps give 123460074048, 123459, 131378 and at last 275762422.
    long long t = n * kScrambleA;
    t = t / kScrambleB;
    t = t - kScrambleC;
    t = t * kScrambleD;
    return Low32Decimal(t);
}

std::wstring UnscrambleStoredPin(const std::wstring& stored) {
    const long long s = ReadDecimal(stored);
    if (s == 0) return L"000000";
    // Back from 275762422: 131378, 123459, 123459370377, 123455, and the final + 1 restores
    // 123456.
    long long t = s / kScrambleD;
    t = t + kScrambleC;
    t = t * kScrambleB;
    t = t / kScrambleA;
    t = t + 1;
    return Low32Decimal(t);
}

// Compared as numbers, because the unscrambled text has lost its leading zeros: typed 000042
// equals 42.
bool ScrambledPinMatches(const std::wstring& stored, const std::wstring& typed) {
    return IsCompletePin(typed) && ReadDecimal(typed) == ReadDecimal(UnscrambleStoredPin(stored));
}

// The single byte 0xFF gives index 63, 'z'; its last two bits are moved up to 110000, index 48,
// 'k'.
std::wstring EncodePinBytes(const std::uint8_t* bytes, std::size_t count) {
    std::wstring text;
    unsigned bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bits = (bits << 8) | bytes[i];
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kAlphabet[(bits >> held) & 63];
        }
    }
    if (held > 0) text += kAlphabet[(bits << (6 - held)) & 63];
    return text;
}

bool DecodePinBytes(std::wstring_view text, std::uint8_t* bytes, std::size_t count) {
    // This check also bounds the writes: 11 characters carry 66 bits, which is 8 whole bytes and
    // no more.
    if (text.size() != EncodedLength(count)) return false;
    unsigned bits = 0;
    int held = 0;
    std::size_t out = 0;
    for (wchar_t c : text) {
        const int index = AlphabetIndex(c);
        if (index < 0) return false;
        bits = (bits << 6) | static_cast<unsigned>(index);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes[out++] = static_cast<std::uint8_t>(bits >> held);
        }
        bits &= (1u << held) - 1;
    }
    // Leftover bits must be zero, so one byte sequence has just one accepted text. After a false
    // return, bytes may be partly written.
    return out == count && bits == 0;
}

std::wstring FormatHashedPin(const HashedPin& pin) {
    return kHashedPinTag + EncodePinBytes(pin.salt.data(), pin.salt.size()) + L"$" +
           EncodePinBytes(pin.digest.data(), pin.digest.size());
}

std::optional<HashedPin> ParseHashedPin(std::wstring_view stored) {
    if (stored.substr(0, 3) != kHashedPinTag) return std::nullopt;
    stored.remove_prefix(3);
    // '$' is not in the alphabet, so the first one ends the salt; a second one makes the digest
    // fail to decode.
    const std::size_t dollar = stored.find(L'$');
    if (dollar == std::wstring_view::npos) return std::nullopt;
    HashedPin pin;
    if (!DecodePinBytes(stored.substr(0, dollar), pin.salt.data(), pin.salt.size()) ||
        !DecodePinBytes(stored.substr(dollar + 1), pin.digest.data(), pin.digest.size()))
        return std::nullopt;
    return pin;
}

bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
    unsigned difference = 0;
    // Differences are gathered with OR, so one unequal bit anywhere leaves the result nonzero.
    for (std::size_t i = 0; i < count; ++i) difference |= static_cast<unsigned>(a[i] ^ b[i]);
    return difference == 0;
}

bool IsCompletePin(const std::wstring& typed) {
    if (typed.size() != kPinLength) return false;
    for (wchar_t c : typed)
        if (c < L'0' || c > L'9') return false;
    return true;
}
