#include "PrintScript.h"

#include "DojoInterface.h"

namespace PrintScript {

// For the printer every table gets a plain table in front of its division,
// with every row and every column, whether its grid is made or not: the
// columns in blocks that share the page's width, each block led by the row
// names, the texts wrapped within their cells; the data columns share one
// alignment, set once per block rather than on every cell. The grids are not
// printed: a grid holds only the rows in sight and is as wide as its columns.
QString writePrintTables()
{
    return QStringLiteral(
        "(function(){\n"
        "var tables = window.kyvernTables;\n"
        "if(!tables || !tables.length){ return; }\n"
        "if(!document.getElementById('kyvernPrintStyle')){\n"
        "var style = document.createElement('style');\n"
        "style.id = 'kyvernPrintStyle';\n"
        "style.textContent = '.kyvernPrintTable{display:none;}'\n"
        " + '@media print{.dojoxGrid{display:none !important;} [data-grid-pending]{min-height:0 !important;}'\n"
        // The boxes keep their overflow on paper: a box whose overflow
        // differs between screen and paper gets or loses a layer of its own
        // as the print begins and ends, and the engine finds each new layer's
        // place by walking the page after it, which for thousands of boxes
        // held the window for most of a minute.
        " + '[data-grid-box]{width:auto !important; height:auto !important; min-height:0 !important;}'\n"
        " + '.kyvernPrintTable{display:block;}'\n"
        " + '.kyvernPrintTable table{width:100%; table-layout:fixed; border-collapse:separate; border-spacing:0;"
        " border-top:1px solid #bbb; border-left:1px solid #bbb; margin:0 0 8px 0; font:10px Arial;}'\n"
        " + '.kyvernPrintTable th, .kyvernPrintTable td{border-right:1px solid #bbb; border-bottom:1px solid #bbb;"
        " padding:1px 3px;"
        " overflow-wrap:break-word; word-wrap:break-word; word-break:break-all;}'\n"
        " + '.kyvernPrintTable th, .kyvernPrintTable td.kyvernRowName{text-align:center;}'\n"
        " + '.kyvernPrintTable table.kyvernPrintStart{margin-bottom:0;} .kyvernPrintTable table.kyvernPrintRest{border-top:0;}'\n"
        " + '.kyvernPrintTable thead{display:table-header-group;} .kyvernPrintTable tr{page-break-inside:avoid;}}';\n"
        "document.head.appendChild(style);\n"
        "}\n"
        // The grid reads its column names as markup: the names were escaped for it.
        "var decoder = document.createElement('textarea');\n"
        "var nameText = function(name){ decoder.innerHTML = String(name); return decoder.value; };\n"
        "var escape = function(text){ return text.replace(/&/g, '&amp;').replace(/</g, '&lt;'); };\n"
        "tables.forEach(function(spec){\n"
        "var division = document.getElementById(spec.id);\n"
        "if(!division){ return; }\n"
        // A table the page left out is not printed either.
        "for(var node = division; node; node = node.parentNode){ if(node.style ? node.style.display == 'none' : false){ return; } }\n"
        "if(spec.readAll){ spec.readAll(); }\n"
        "var rows = spec.data;\n"
        "var cells = spec.structure;\n"
        // Markup parsed in one go: an element made by the script for every
        // cell also makes an object of the script for every cell, and keeps
        // the whole printed table until the script's garbage is collected.
        "var markup = ['<div class=\"kyvernPrintTable\">'];\n"
        // The column names and first rows of the first block go before the
        // division's centre, where writePrintKeeps keeps them with the
        // table's heading and caption.
        "var start = [];\n"
        "for(var first = 1; first == 1 || first < cells.length; first += ")
        + QString::number(printColumnsPerBlock)
        + QStringLiteral(
            "){\n"
            "var block = [0];\n"
            "for(var k = first; k < cells.length && k < first + ")
        + QString::number(printColumnsPerBlock)
        + QStringLiteral(
            "; k++){ block.push(k); }\n"
            "var head = ['<thead><tr>'];\n"
            "block.forEach(function(k){\n"
            "head.push('<th>' + escape(cells[k] ? nameText(cells[k].name) : '') + '</th>');\n"
            "});\n"
            "head.push('</tr></thead>');\n"
            "var bodyStyle = block.length > 1 && cells[block[1]] && typeof cells[block[1]].cellStyles == 'string'"
            " ? cells[block[1]].cellStyles : '';\n"
            "var body = function(markup, from, to){\n"
            "markup.push('<tbody style=\"' + escape(bodyStyle).replace(/\"/g, '&quot;') + '\">');\n"
            "rows.slice(from, to).forEach(function(row){\n"
            "markup.push('<tr>');\n"
            "block.forEach(function(k){\n"
            "var value = cells[k] ? row[cells[k].field] : undefined;\n"
            "var text = value === undefined ? '' : String(value);\n"
            "markup.push(k == 0 ? '<td class=\"kyvernRowName\">' : '<td>');\n"
            "if(text.length <= ")
        + QString::number(printTextPiece)
        + QStringLiteral(
            "){ markup.push(escape(text)); }\n"
            "else { for(var start = 0; start < text.length; start += ")
        + QString::number(printTextPiece)
        + QStringLiteral(
            "){ markup.push('<div>' + escape(text.substr(start, ")
        + QString::number(printTextPiece)
        + QStringLiteral(
            ")) + '</div>'); } }\n"
            "markup.push('</td>');\n"
            "});\n"
            "markup.push('</tr>');\n"
            "});\n"
            "markup.push('</tbody>');\n"
            "};\n"
            "if(first == 1){\n"
            "start.push('<div class=\"kyvernPrintTable\"><table class=\"kyvernPrintStart\">' + head.join(''));\n"
            "body(start, 0, ")
        + QString::number(printRowsWithHeading)
        + QStringLiteral(
            ");\n"
            "start.push('</table></div>');\n"
            "if(rows.length > ")
        + QString::number(printRowsWithHeading)
        + QStringLiteral(
            "){\n"
            "markup.push('<table class=\"kyvernPrintRest\">');\n"
            "body(markup, ")
        + QString::number(printRowsWithHeading)
        + QStringLiteral(
            ", rows.length);\n"
            "markup.push('</table>');\n"
            "}\n"
            "} else {\n"
            "markup.push('<table>' + head.join(''));\n"
            "body(markup, 0, rows.length);\n"
            "markup.push('</table>');\n"
            "}\n"
            "}\n"
            "markup.push('</div>');\n"
            "division.insertAdjacentHTML('beforebegin', markup.join(''));\n"
            "division.parentNode.insertAdjacentHTML('beforebegin', start.join(''));\n"
            "});\n"
            "})();\n");
}

// A drawing keeps its size in pixels and has no view box, so a narrower box
// would cut it rather than scale it. Scaled to the paper's width, its box
// must shrink in height as well, or it leaves blank sheets below the drawing:
// the box is as wide as the drawing at most, and its height is the drawing's
// share of that width (a padding in percent is one of the width). The blank
// above and below what is drawn is left out: printed on a sheet of its own it
// would leave that sheet blank, and before it a heading would end a sheet.
QString writePrintScaling()
{
    return QStringLiteral(
        "(function(){\n"
        "var drawings = Array.prototype.slice.call(document.querySelectorAll('svg:not([viewBox])'));\n"
        // Measured before the page changes: each change would lay it out again.
        "var drawn = drawings.map(function(svg){\n"
        "try{ return svg.getBBox(); }catch(error){ return null; }\n"
        "});\n"
        "drawings.forEach(function(svg, index){\n"
        "var size = /^[0-9.]+(px)?$/;\n"
        "var width = svg.getAttribute('width');\n"
        "var height = svg.getAttribute('height');\n"
        "if(!size.test(width) || !size.test(height) || !parseFloat(width) || !parseFloat(height)){ return; }\n"
        "width = parseFloat(width);\n"
        "height = parseFloat(height);\n"
        // Two pixels more each way hold the strokes, which the box leaves out.
        "var box = drawn[index];\n"
        "var top = 0;\n"
        "if(box ? box.height > 0 : false){\n"
        "top = Math.max(0, Math.floor(box.y) - 2);\n"
        "height = Math.min(height, Math.ceil(box.y + box.height) + 2) - top;\n"
        "if(Math.max(height, 1) == 1){ top = 0; height = parseFloat(svg.getAttribute('height')); }\n"
        "}\n"
        "svg.setAttribute('viewBox', '0 ' + top + ' ' + width + ' ' + height);\n"
        "svg.setAttribute('data-print-view-box', svg.getAttribute('style') || '');\n"
        "var frame = document.createElement('div');\n"
        "frame.className = 'kyvernPrintDrawing';\n"
        "frame.style.maxWidth = width + 'px';\n"
        "var shape = document.createElement('div');\n"
        "shape.style.cssText = 'position:relative; height:0; padding-bottom:' + (100*height/width) + '%;';\n"
        "svg.parentNode.insertBefore(frame, svg);\n"
        "frame.appendChild(shape);\n"
        "shape.appendChild(svg);\n"
        // Through the attribute: a style set through svg.style and taken
        // away leaves an empty style attribute behind.
        "svg.setAttribute('style', 'position:absolute; left:0; top:0; width:100%; height:100%;');\n"
        "});\n"
        "})();\n");
}

QString writePrintScalingRemoval()
{
    return QStringLiteral(
        "Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintDrawing'), function(box){\n"
        "var svg = box.querySelector('svg[data-print-view-box]');\n"
        "if(svg){\n"
        "var style = svg.getAttribute('data-print-view-box');\n"
        "if(style){ svg.setAttribute('style', style); } else { svg.removeAttribute('style'); }\n"
        "svg.removeAttribute('viewBox');\n"
        "svg.removeAttribute('data-print-view-box');\n"
        "box.parentNode.insertBefore(svg, box);\n"
        "}\n"
        "box.parentNode.removeChild(box);\n"
        "});\n");
}

// A sheet break inside a block that does not fit on the rest of the sheet
// moves the whole block to the next one, where it fits. A chart, drawing or
// grid lies in a centre; its block begins with its subsection's heading and
// caption (a pie's centre follows its subsection). Where that block is taller
// than a sheet the printer cuts it anywhere: a block within it keeps the
// heading and caption with room for the centre's top (printLeadHeight), which
// the centre then fills, so they move on together. A table's centre holds
// the rest of its rows, which may run over many sheets: its block holds the
// heading, caption and first rows before it (writePrintTables).
// Every other heading (title, section, subsection) gets a block with what
// follows it, the deepest first; a heading followed by a block goes into that
// block, at the start of the innermost block it begins with: a block within
// a block moves on alone where the two are taller than what is left of the
// sheet, and would leave the heading behind.
// A heading with nothing after it in its section (an empty task) goes with
// the heading that follows. The moves are undone after the print. A text that
// follows may run over many sheets: the block holds, instead of the text,
// room for the text's first two lines, which the text then fills, so it
// starts where it would without the block. The page's paragraphs are empty:
// each text box follows the paragraph it was written into.
QString writePrintKeeps()
{
    return QStringLiteral(
        "(function(){\n"
        "var makeKeep = function(){\n"
        "var keep = document.createElement('div');\n"
        "keep.className = 'kyvernPrintKeep';\n"
        "keep.style.pageBreakInside = 'avoid';\n"
        "return keep;\n"
        "};\n"
        "var isKeep = function(node){ return node.className == 'kyvernPrintKeep'; };\n"
        // Measured before the page changes: each change would lay it out again.
        "var centers = Array.prototype.slice.call(document.querySelectorAll('center'));\n"
        "var heights = centers.map(function(center){ return center.getBoundingClientRect().height; });\n"
        "centers.forEach(function(center, index){\n"
        "var parent = center.parentNode;\n"
        "var before = center.previousElementSibling;\n"
        "var kept = [];\n"
        "if(before ? before.tagName == 'SECTION' : false){\n"
        // With the blanks between them: the page's nodes come back in the
        // order they had, and a selection's places in them hold.
        "for(var node = before; node != center; node = node.nextSibling){ kept.push(node); }\n"
        "kept.push(center);\n"
        "} else {\n"
        "for(var node = parent.firstChild; node != center; node = node.nextSibling){ kept.push(node); }\n"
        "if(!center.querySelector('.kyvernPrintTable')){ kept.push(center); }\n"
        "}\n"
        "if(!kept.length){ return; }\n"
        "var keep = makeKeep();\n"
        "parent.insertBefore(keep, kept[0]);\n"
        "kept.forEach(function(node){ keep.appendChild(node); });\n"
        // The lead: what goes before the centre (the heading and caption, not
        // the blocks of a centre before it), with room for the centre's top.
        "var leading = kept.indexOf(center) < 0 ? [] : kept.slice(0, kept.indexOf(center));\n"
        "if(!leading.length || leading.some(function(node){ return node.nodeType == 1 && isKeep(node); })){ return; }\n"
        "var lead = makeKeep();\n"
        "keep.insertBefore(lead, leading[0]);\n"
        "leading.forEach(function(node){ lead.appendChild(node); });\n"
        "var top = Math.min(Math.ceil(heights[index]), ")
        + QString::number(printLeadHeight)
        + QStringLiteral(");\n"
        "var room = document.createElement('div');\n"
        "room.className = 'kyvernPrintRoom';\n"
        "room.style.cssText = 'height:' + top + 'px; margin:0 0 ' + (-top) + 'px 0;';\n"
        "lead.appendChild(room);\n"
        "});\n"
        "var moves = window.kyvernPrintMoves = [];\n"
        "var px = function(value){ return parseFloat(value) || 0; };\n"
        // Read once for each kind of element: reading styles between changes
        // of the page would lay it out again each time.
        "var styles = {};\n"
        "var styleOf = function(node){\n"
        "var key = node.tagName + ' ' + node.className;\n"
        "if(!styles[key]){\n"
        "var style = getComputedStyle(node);\n"
        "var line = px(style.lineHeight) || 1.2*px(style.fontSize);\n"
        "styles[key] = {top: px(style.marginTop), bottom: px(style.marginBottom),"
        " lines: px(style.borderTopWidth) + px(style.paddingTop) + 2*line};\n"
        "}\n"
        "return styles[key];\n"
        "};\n"
        "var blank = function(node){ return node.tagName == 'P' && !node.firstElementChild && !/\\S/.test(node.textContent); };\n"
        "var after = function(node){ do { node = node.nextSibling; } while(node && node.nodeType != 1); return node; };\n"
        "var following = function(node){ do { node = after(node); } while(node && blank(node)); return node; };\n"
        "var firstIn = function(node){ node = node.firstElementChild; return node && blank(node) ? following(node) : node; };\n"
        // What is read after the node: into sections, out of them at their
        // end, past sections whose headings went ahead.
        "var ahead = function(node){\n"
        "var next = following(node);\n"
        "for(var up = node.parentNode; !next && up && up.tagName == 'SECTION'; up = up.parentNode){ next = following(up); }\n"
        "while(next && next.tagName == 'SECTION'){ next = firstIn(next) || ahead(next); }\n"
        "return next;\n"
        "};\n"
        "var keptWithNext = function(heading){\n"
        "var follows = false;\n"
        "for(var node = heading; node && node.nodeType == 1; node = node.parentNode){\n"
        "if(isKeep(node)){ return follows; }\n"
        "if(following(node)){ follows = true; }\n"
        "}\n"
        "return false;\n"
        "};\n"
        "var headings = document.querySelectorAll('h1, h2, h3');\n"
        "for(var i = headings.length - 1; i >= 0; i--){\n"
        "var heading = headings[i];\n"
        "if(keptWithNext(heading)){ continue; }\n"
        "var next = ahead(heading);\n"
        "if(!next){ continue; }\n"
        "moves.push([heading, heading.parentNode, heading.nextSibling]);\n"
        "if(isKeep(next)){\n"
        "while(next.firstElementChild ? isKeep(next.firstElementChild) : false){ next = next.firstElementChild; }\n"
        "next.insertBefore(heading, next.firstChild);\n"
        "continue;\n"
        "}\n"
        // Captions and other short elements go whole; a text box or
        // preformatted text that ends the run is a text.
        "var lead = [];\n"
        "var text = null;\n"
        "for(var node = next; node; node = following(node)){\n"
        "if(!following(node) && (node.tagName == 'DIV' || node.tagName == 'PRE') && !isKeep(node)){ text = node; break; }\n"
        "lead.push(node);\n"
        "}\n"
        "var keep = makeKeep();\n"
        "var sameParent = heading.parentNode == next.parentNode;\n"
        "next.parentNode.insertBefore(keep, sameParent ? heading : next);\n"
        "keep.appendChild(heading);\n"
        "if(lead.length){\n"
        "var last = lead[lead.length - 1];\n"
        "for(var node = sameParent ? keep.nextSibling : next; node;){\n"
        "var moved = node;\n"
        "node = node.nextSibling;\n"
        "keep.appendChild(moved);\n"
        "if(moved == last){ break; }\n"
        "}\n"
        "}\n"
        "if(!text){ continue; }\n"
        // The room begins where the last kept element ends and holds the
        // gap to the text and its first lines; its margin below takes the
        // room back, so the text starts the gap below that element. The
        // margins between (of the empty paragraphs and the text) collapse
        // with the room's.
        "var above = styleOf(lead.length ? lead[lead.length - 1] : heading).bottom;\n"
        "var below = styleOf(text);\n"
        "var between = below.top;\n"
        "for(var node = after(keep); node && node != text; node = after(node)){\n"
        "between = Math.max(between, styleOf(node).top, styleOf(node).bottom);\n"
        "}\n"
        "var gap = Math.max(above, between);\n"
        "var room = document.createElement('div');\n"
        "room.className = 'kyvernPrintRoom';\n"
        "room.style.cssText = 'height:' + (gap + below.lines) + 'px; margin:' + (-above) + 'px 0 '"
        " + (-below.lines - between) + 'px 0;';\n"
        "keep.appendChild(room);\n"
        "}\n"
        // The page ends where its last line does: the margins after it (the
        // body's, an empty paragraph's, collapsed into one) would print a
        // blank last sheet when that line ends near a sheet's end. From the
        // body down to the last thing drawn, each box's bottom margin goes,
        // and both of an empty paragraph's after it.
        "var trailing = window.kyvernPrintTrailing = [];\n"
        // Through the attribute: a style changed and given back through
        // node.style leaves an empty style attribute behind.
        "var noMargin = function(node, side){\n"
        "var style = node.getAttribute('style');\n"
        "trailing.push([node, style]);\n"
        "node.setAttribute('style', (style ? style + '; ' : '') + side + ':0px');\n"
        "};\n"
        "var drawn = function(node){\n"
        "var style = getComputedStyle(node);\n"
        "return style.display != 'none' && style.position != 'absolute' && style.position != 'fixed';\n"
        "};\n"
        "for(var node = document.body; node;){\n"
        "noMargin(node, 'margin-bottom');\n"
        "var last = node.lastElementChild;\n"
        "while(last && (!drawn(last) || blank(last))){\n"
        "if(blank(last) && drawn(last)){ noMargin(last, 'margin-top'); noMargin(last, 'margin-bottom'); }\n"
        "last = last.previousElementSibling;\n"
        "}\n"
        "node = last;\n"
        "}\n"
        "})();\n");
}

QString writePrintKeepsRemoval()
{
    return QStringLiteral("(window.kyvernPrintTrailing || []).reverse().forEach(function(margin){\n"
                          "if(margin[1] === null){ margin[0].removeAttribute('style'); }"
                          " else { margin[0].setAttribute('style', margin[1]); }\n"
                          "});\n"
                          "window.kyvernPrintTrailing = [];\n"
                          "Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintRoom'), function(room){\n"
                          "room.parentNode.removeChild(room);\n"
                          "});\n"
                          "Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintKeep'), function(keep){\n"
                          "var parent = keep.parentNode;\n"
                          "while(keep.firstChild){ parent.insertBefore(keep.firstChild, keep); }\n"
                          "parent.removeChild(keep);\n"
                          "});\n"
                          "(window.kyvernPrintMoves || []).reverse().forEach(function(move){\n"
                          "move[1].insertBefore(move[0], move[2]);\n"
                          "});\n"
                          "window.kyvernPrintMoves = [];\n");
}

// The printer paints the page once for every sheet, and a block paints by
// asking each of its children whether it reaches the sheet: a section of
// 100,000 items costs the export the square of its items. For the printer the
// children of every crowded body or section are put into nested groups of
// printGroupSize, so a sheet asks a few groups and the children of the ones
// it reaches. The groups are plain blocks: the page lays out as before.
QString writePrintGroups()
{
    return QStringLiteral(
               "(function(){\n"
               "var size = ")
        + QString::number(printGroupSize)
        + QStringLiteral(
            ";\n"
            "Array.prototype.forEach.call(document.querySelectorAll('body, section'), function(parent){\n"
            "while(parent.childNodes.length > size){\n"
            "var children = Array.prototype.slice.call(parent.childNodes);\n"
            "for(var first = 0; first < children.length; first += size){\n"
            "var group = document.createElement('div');\n"
            "group.className = 'kyvernPrintGroup';\n"
            "parent.insertBefore(group, children[first]);\n"
            "for(var k = first; k < first + size && k < children.length; k++){ group.appendChild(children[k]); }\n"
            "}\n"
            "}\n"
            "});\n"
            "})();\n");
}

// The outer groups come first: their inner groups are moved up and opened in turn.
QString writePrintGroupsRemoval()
{
    return QStringLiteral("Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintGroup'), function(group){\n"
                          "var parent = group.parentNode;\n"
                          "while(group.firstChild){ parent.insertBefore(group.firstChild, group); }\n"
                          "parent.removeChild(group);\n"
                          "});\n");
}

QString writePrintViewKeep()
{
    return QStringLiteral("(function(){\n"
                          "var selection = window.getSelection();\n"
                          "window.kyvernPrintView = {x: window.scrollX, y: window.scrollY, selection: selection.rangeCount"
                          " ? [selection.anchorNode, selection.anchorOffset, selection.focusNode, selection.focusOffset]"
                          " : null};\n"
                          "})();\n");
}

// The selection first: set, it may move the page to itself.
QString writePrintViewReturn()
{
    return QStringLiteral("(function(){\n"
                          "var view = window.kyvernPrintView;\n"
                          "window.kyvernPrintView = null;\n"
                          "if(!view){ return; }\n"
                          "var selection = window.getSelection();\n"
                          "try{\n"
                          "if(view.selection){ selection.setBaseAndExtent.apply(selection, view.selection); }"
                          " else { selection.removeAllRanges(); }\n"
                          "}catch(error){ if(window.console){ console.error(String(error)); } }\n"
                          "window.scrollTo(view.x, view.y);\n"
                          "})();\n");
}

// Emptied once out of the page, the printed table goes at once: only its
// outer division waits for the script's garbage to be collected.
QString writePrintTablesRemoval()
{
    return QStringLiteral("Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintTable'),"
                          " function(node){ node.parentNode.removeChild(node); node.textContent = ''; });\n");
}

} // namespace PrintScript
