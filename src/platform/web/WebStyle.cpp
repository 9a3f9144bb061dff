// The style sheet every page starts from: block and inline boxes, tables, lists, headings and
// links as a browser shows them, and nothing shown of the page's head, scripts, forms,
// embedded frames or plug-ins.
#include "platform/web/WebPage.h"

// Returns the whole sheet as one string literal, so the pointer stays valid for the life of the
// program and the caller must not free it. The rules lean on the cascade: at equal specificity a
// later rule wins, while a longer selector wins wherever it stands. A list nested three deep
// therefore matches "ul", "ul ul" and "ul ul ul" and ends up with square markers.
const char* OsWebGetDefaultStyleSheet()
{
    // The raw literal needs no escapes and runs to the closing delimiter, so that sequence must
    // not occur inside the CSS. Margins in em follow the element's own font size: under a 16px
    // parent, h1 is 32px and its vertical margins are 0.67 * 32 = 21.44px. Cells inherit
    // vertical-align from their row, and the row from its group, which is how "middle" on tbody
    // reaches a td.
    return R"css(
html { display: block; background-color: #ffffff; }
head, title, meta, link, base, style, script, template, noframes, param,
form, input, button, select, option, optgroup, textarea, label, fieldset, legend, datalist,
iframe, frame, frameset, object, embed, applet, audio, video, canvas, map, area { display: none; }
body { display: block; margin: 8px; color: #000000; line-height: 1.3; }
div, p, address, article, aside, footer, header, main, nav, section, figure, figcaption,
center, blockquote, pre, ul, ol, dl, dt, dd, h1, h2, h3, h4, h5, h6, hr { display: block; }
p, ul, ol, dl, blockquote, pre, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
center { text-align: center; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
hr { border-style: solid; border-width: 1px; border-color: #808080; margin: 0.5em 0; height: 0; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul { list-style-type: circle; }
ul ul ul { list-style-type: square; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
a:link, a { color: #0000ee; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
br { display: block; }
)css";
}
