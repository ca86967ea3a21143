/*
 * Puts a document's texts on the report page: each gets a new element id shared by its edit box
 * and its shown paragraph, preformatted texts after their caption.
 */
#include "TextItem.h"

#include "DojoInterface.h"
#include "OutputTags.h"
#include "PageItems.h"
#include "ReportPage.h"
#include "ScriptText.h"
#include "ViewerLog.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace PageItems;

void TextItem::appendText(const QDomElement& item)
{
    const QString text = shownText(item.text(), QStringLiteral("texts"), itemLabel(item));
    const QString id = page->newElementId();
    page->addEditBox(id, text);
    page->appendParagraph(id, text);
}

void TextItem::appendPreformattedText(const QDomElement& item)
{
    page->appendCaption(item);
    // Only the text child is shown, not the whole element text as for a plain text.
    const QString text = shownText(childText(item, OutputTags::text), QStringLiteral("texts"), itemLabel(item));
    const QString textId = page->newElementId();
    page->addEditBox(textId, text);
    page->appendPreformattedParagraph(textId, text);
}
