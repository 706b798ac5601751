#pragma once

#include <optional>
#include <string>

class KxsFileDocument;

// The key's string value in the document's first object (or the named one),
// converted from code page 936 into a new[] wide text; empty when the key is
// missing. The caller frees it with delete[].
wchar_t* GetKxsText(KxsFileDocument& doc, const std::string& key);
wchar_t* GetKxsTextInObject(KxsFileDocument& doc, const std::string& key,
                            std::optional<std::string> objectName = std::nullopt);
