/*
 * Turns icon names into font glyphs by parsing the bundled stylesheet once and looking names up in
 * the resulting table.
 */
#include "core/style/eva_icons.h"

#include <QFile>
#include <QRegularExpression>

namespace kivorel {

QHash<QString, char32_t> EvaIcons::parseStylesheet(const QString &css)
{
    // Captures the name without its "eva-" prefix and the hex digits: .eva-x:before { content:
    // "\ea01" } gives "x" and 0xEA01.
    static const QRegularExpression rule(
        QStringLiteral(R"re(\.eva-([a-z0-9-]+)::?before\s*\{\s*content:\s*"\\([0-9a-fA-F]+)")re"));
    QHash<QString, char32_t> map;
    for (auto it = rule.globalMatch(css); it.hasNext();) {
        const auto m = it.next();
        bool ok = false;
        const uint cp = m.captured(2).toUInt(&ok, 16);
        if (ok)
            map.insert(m.captured(1), char32_t(cp));
    }
    return map;
}

char32_t EvaIcons::codePoint(const QString &name)
{
    // Built on the first call and kept; if the stylesheet cannot be opened, the table stays empty
    // and every name gives 0.
    static const QHash<QString, char32_t> map = [] {
        QFile css(QStringLiteral(":/fonts/eva-icons/style/eva-icons.css"));
        return css.open(QIODevice::ReadOnly) ? parseStylesheet(QString::fromUtf8(css.readAll()))
                                             : QHash<QString, char32_t>{};
    }();
    return map.value(name, 0);
}

QString EvaIcons::glyph(const QString &name)
{
    const char32_t cp = codePoint(name);
    return cp ? QString::fromUcs4(&cp, 1) : QString();
}

} // namespace kivorel
