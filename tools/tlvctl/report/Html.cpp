#include "tools/tlvctl/report/Html.h"

#include "tools/tlvctl/commandline/Text.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace {

const int CHART_WIDTH = 600;
const int CHART_HEIGHT = 120;

const char STYLE[] = R"(
:root { color-scheme: light dark; --back: #f6f7f9; --card: #fff; --ink: #1b1f24; --dim: #59636e; --line: #d5dae0;
  --bar: #2f6fb5; --warn: #9a5b00; }
@media (prefers-color-scheme: dark) {
  :root { --back: #12161b; --card: #1b2129; --ink: #e6e9ed; --dim: #9aa6b2; --line: #333d48; --bar: #6aa9ea;
    --warn: #e6b263; } }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 64rem; padding: 1rem; background: var(--back); color: var(--ink);
  font: 1rem/1.45 system-ui, sans-serif; overflow-wrap: anywhere; }
h1 { font-size: 1.5rem; margin: .5rem 0; }
h2 { font-size: 1.15rem; margin: 0 0 .75rem; }
h3 { font-size: 1rem; margin: 1rem 0 .5rem; }
p { margin: .5rem 0; }
a { color: var(--bar); }
nav { display: flex; flex-wrap: wrap; gap: .25rem 1rem; }
section { background: var(--card); border: 1px solid var(--line); border-radius: .5rem; margin: 1rem 0;
  padding: 1rem; }
.dim { color: var(--dim); }
.warn { color: var(--warn); }
.cards { display: grid; gap: 1rem; grid-template-columns: repeat(auto-fill, minmax(11rem, 1fr)); }
.card img, .none { display: block; width: 100%; aspect-ratio: 4 / 3; object-fit: contain;
  border: 1px solid var(--line); border-radius: .25rem; background: var(--back); }
.none { display: flex; align-items: center; justify-content: center; color: var(--dim); }
.card .dim { font-size: .85rem; }
table { border-collapse: collapse; width: 100%; font-size: .9rem; }
th, td { border-top: 1px solid var(--line); padding: .3rem .5rem .3rem 0; text-align: left; vertical-align: top; }
th { border-top: 0; color: var(--dim); font-weight: 600; }
.bar { display: grid; grid-template-columns: minmax(6rem, 14rem) 1fr 6rem; gap: .75rem; align-items: center;
  font-size: .9rem; }
.bar span:last-child { text-align: right; }
.bar i { display: block; height: .8rem; border-radius: .2rem; background: var(--bar);
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
svg { display: block; width: 100%; height: auto; }
svg rect { fill: var(--bar); }
svg text { fill: var(--dim); font-size: 12px; }
@media (max-width: 32rem) { body { padding: .5rem; } section { padding: .75rem; }
  .bar { grid-template-columns: 8rem 1fr 4rem; } }
@media print { :root { --back: #fff; --card: #fff; --ink: #000; --dim: #444; --line: #bbb; --bar: #345; }
  @page { margin: 15mm; }
  body { padding: 0; } nav, summary { display: none; } section { border: 0; padding: 0; }
  .cards { grid-template-columns: repeat(5, 1fr); } .card { font-size: .85rem; }
  details::details-content { content-visibility: visible; }
  h2, h3, thead { break-after: avoid; } .card, tr, .bar, svg { break-inside: avoid; } }
)";

/// "http://me:secret@host/" without the secret.
QString withoutPasswords(QString text)
{
    static const QRegularExpression PASSWORD("(://[^/?#@:\\s]*):[^/?#\\s]*@");
    return text.replace(PASSWORD, "\\1@");
}

qint64 largestOf(const std::vector<Bar>& bars)
{
    qint64 largest = 1;
    for (const Bar& bar : bars)
        largest = std::max(largest, bar.size);
    return largest;
}

QString shownSize(const Bar& bar)
{
    return bar.shown.isEmpty() ? QString::number(bar.size) : bar.shown;
}

} // namespace

QString htmlText(const QString& text)
{
    return "<bdi>" + printable(withoutPasswords(text)).toHtmlEscaped() + "</bdi>";
}

QString htmlLink(const QString& address, const QString& text)
{
    static const QRegularExpression WEB("^https?://", QRegularExpression::CaseInsensitiveOption);
    if (!WEB.match(address).hasMatch())
        return htmlText(text);
    return QString("<a href=\"%1\" rel=\"noopener noreferrer\">%2</a>")
        .arg(withoutPasswords(address).toHtmlEscaped(), htmlText(text));
}

QString htmlBars(const std::vector<Bar>& bars)
{
    const qint64 largest = largestOf(bars);
    QString html;
    for (const Bar& bar : bars)
        html += "<div class=\"bar\"><span>" + htmlText(bar.text) +
                QString("</span><i style=\"width:%1%\"></i><span>").arg(bar.size * 100 / largest) +
                htmlText(shownSize(bar)) + "</span></div>\n";
    return html;
}

QString htmlColumns(const std::vector<Bar>& columns, const QString& label)
{
    if (columns.empty())
        return QString();
    const qint64 largest = largestOf(columns);
    const double step = double(CHART_WIDTH) / double(columns.size());
    QString html = QString("<svg viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\">\n")
                       .arg(CHART_WIDTH)
                       .arg(CHART_HEIGHT + 20)
                       .arg(label.toHtmlEscaped());
    for (size_t i = 0; i < columns.size(); ++i) {
        const double height = double(columns[i].size) * CHART_HEIGHT / double(largest);
        html += QString("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"><title>")
                    .arg(double(i) * step, 0, 'f', 1)
                    .arg(CHART_HEIGHT - height, 0, 'f', 1)
                    .arg(step * 0.85, 0, 'f', 1)
                    .arg(height, 0, 'f', 1) +
                (columns[i].text + ": " + shownSize(columns[i])).toHtmlEscaped() + "</title></rect>\n";
    }
    html += QString("<text x=\"0\" y=\"%1\">").arg(CHART_HEIGHT + 15) + columns.front().text.toHtmlEscaped() +
            "</text>";
    if (columns.size() > 1)
        html +=
            QString("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">").arg(CHART_WIDTH).arg(CHART_HEIGHT + 15) +
            columns.back().text.toHtmlEscaped() + "</text>";
    return html + "\n</svg>\n";
}

QString htmlTable(const QStringList& header, const std::vector<QStringList>& rows)
{
    if (rows.empty())
        return "<p class=\"dim\">None.</p>\n";
    QString html = "<table>\n<thead><tr>";
    for (const QString& name : header)
        html += "<th>" + name.toHtmlEscaped() + "</th>";
    html += "</tr></thead>\n";
    for (const QStringList& row : rows)
        html += "<tr><td>" + row.join("</td><td>") + "</td></tr>\n";
    return html + "</table>\n";
}

QString htmlSection(const QString& id, const QString& heading, const QString& html)
{
    return "<section id=\"" + id + "\">\n<h2>" + heading.toHtmlEscaped() + "</h2>\n" + html + "</section>\n";
}

QString htmlPage(const QString& title, const QString& html)
{
    // The policy forbids scripts and the network, should a text ever get past the escaping.
    return QString(
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
               "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<meta name=\"referrer\" content=\"no-referrer\">\n<title>") +
           printable(title).toHtmlEscaped() + "</title>\n<style>" + STYLE + "</style>\n</head>\n<body>\n" +
           html + "</body>\n</html>\n";
}
