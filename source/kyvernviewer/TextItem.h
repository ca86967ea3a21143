#ifndef TEXTITEM_H
#define TEXTITEM_H

#include "PageItem.h"

#include <QDomElement>

// A text, or a preformatted text with its caption: each shown in an edit box.
class TextItem : public PageItem
{
public:
    using PageItem::PageItem;

    void appendText(const QDomElement& item);
    void appendPreformattedText(const QDomElement& item);
};

#endif
