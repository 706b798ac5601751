/*
 * Reads and writes the numbered sections in which widgets keep their fields. SlotReader parses one
 * section and leaves a failed parse to KeepDamagedFileAside, which tells a free slot from damage.
 * For saving, SlotSection builds the text of a section and WriteSlotFile encodes and writes the
 * joined result.
 */
#include "widgets/slots/slot_file.h"

#include <filesystem>
#include <system_error>

#include "markup/kxs_text.h"
#include "ui/util/file_aside.h"
#include "ui/util/file_writer.h"
#include "widgets/slots/widget_notice.h"

namespace pv {

namespace {

const std::string kObjectName = "Object";

bool HasSectionHeader(const std::string& bytes, int slot) {
    const std::string header = "##" + std::to_string(slot);
    for (std::size_t at = bytes.find(header); at != std::string::npos; at = bytes.find(header, at + 1)) {
        // For slot 1 a "##10" is passed over because a digit follows, while "##1" before a line
        // break or at the very end counts.
        const std::size_t next = at + header.size();
        if (next == bytes.size() || bytes[next] < '0' || bytes[next] > '9') return true;
    }
    return false;
}

void KeepDamagedFileAside(const std::wstring& path, int slot) {
    std::string bytes;
    // Readable bytes without the header only mean a free slot; a failed read goes on to the copy.
    if (ReadFileBytes(path, bytes) && !HasSectionHeader(bytes, slot)) return;
    if (auto notice = KeepUnreadableFileAside(path)) ShowWidgetNotice(200, 200, notice->c_str());
}

}  // namespace

bool WidgetFileExists(const std::wstring& path) {
    // With the error code, a failed query gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

SlotReader::SlotReader(const std::wstring& path, const std::string& pathA, int slot) : doc_(pathA.c_str()) {
    doc_.section = std::to_string(slot);
    if (!doc_.Parse()) KeepDamagedFileAside(path, slot);
}

void SlotReader::Int(const char* key, int& field) { doc_.Get<int>(key, field, kObjectName); }

void SlotReader::Double(const char* key, double& field) { doc_.Get<double>(key, field, kObjectName); }

std::wstring SlotReader::TextOf(KxsFileDocument& doc, const char* key) {
    wchar_t* text = GetKxsTextInObject(doc, key, kObjectName);
    std::wstring out = text ? text : L"";
    delete[] text;
    return out;
}

std::wstring SlotSection(int slot, std::wstring_view fields) {
    std::wstring out = L"##" + std::to_wstring(slot) + L"\nObject{";
    out += fields;
    out += L"}\n###\n";
    return out;
}

bool WriteSlotFile(const std::wstring& path, const std::wstring& text) {
    if (WriteFileReplacing(path, EncodeCp936Crlf(text))) return true;
    ShowWidgetNotice(200, 200, kWidgetSaveFailedText);
    return false;
}

}  // namespace pv
