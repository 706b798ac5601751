/*
 * Fetches a narrow string from a document and returns it as newly allocated wide text, the short
 * form passing no object name.
 */
#include "markup/kxs_text.h"

#include "markup/kxs_document.h"
#include "ui/util/codepage.h"

wchar_t* GetKxsText(KxsFileDocument& doc, const std::string& key) {
    return GetKxsTextInObject(doc, key);
}

wchar_t* GetKxsTextInObject(KxsFileDocument& doc, const std::string& key, std::optional<std::string> objectName) {
    std::string value;
    doc.Get<std::string>(key, value, std::move(objectName));
    return Cp936ToNewWide(value);
}
