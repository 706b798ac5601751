#pragma once

// The stored forms of the card-lock PIN kept in the settings' "ud": the hashed form
// "p1$<salt>$<digest>" and the older untagged scrambled decimal, read once and replaced.
// Plain text and arithmetic, no window needed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr wchar_t kNoPinStored[] = L"zny!CEYO";
inline constexpr wchar_t kHashedPinTag[] = L"p1$";
inline constexpr int kPinLength = 6;
inline constexpr std::uint32_t kPinHashIterations = 100000;

struct HashedPin {
    std::array<std::uint8_t, 8> salt{};
    std::array<std::uint8_t, 16> digest{};  // the first 16 bytes of PBKDF2-HMAC-SHA256
};

enum class StoredPinKind {
    kNone,       // "zny!CEYO" anywhere in it: no PIN
    kHashed,     // a well-formed tagged form
    kMalformed,  // tagged but not parseable: accepts nothing
    kScrambled,  // untagged: the old scrambled decimal ("0" and empty included)
};

StoredPinKind ClassifyStoredPin(std::wstring_view stored);

// The old scrambled form of the six digits (a signed 32-bit decimal, "0" for 000000).
std::wstring ScramblePin(const std::wstring& digits);
// The number the old form stands for, as a decimal text ("000000" for 0 or non-numbers).
std::wstring UnscrambleStoredPin(const std::wstring& stored);
// True when the typed digits equal the PIN of an untagged stored form.
bool ScrambledPinMatches(const std::wstring& stored, const std::wstring& typed);

// Bytes written in the alphabet "./0-9A-Za-z", six bits a character, most significant first;
// the last character's unused low bits are zero.
std::wstring EncodePinBytes(const std::uint8_t* bytes, std::size_t count);
// The reverse for exactly `count` bytes; false for a wrong length, character or padding.
bool DecodePinBytes(std::wstring_view text, std::uint8_t* bytes, std::size_t count);

std::wstring FormatHashedPin(const HashedPin& pin);
std::optional<HashedPin> ParseHashedPin(std::wstring_view stored);

// Compares without stopping at the first difference.
bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count);
// Six characters '0'..'9'.
bool IsCompletePin(const std::wstring& typed);
