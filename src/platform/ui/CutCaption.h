#pragma once

class QLabel;
class QString;
class QWidget;

namespace plat {

// A caption the program shows cut short where its box has no room for all of it (ending in "…", or
// left out) gives its whole text as its tool tip, as a name cut in a grid or a list does; a caption
// shown whole gives none.
void tipCutCaption(QWidget &caption, const QString &shown, const QString &whole);

// A label showing `shown` of its caption `whole`, with that tip.
void showCaption(QLabel &label, const QString &shown, const QString &whole);

} // namespace plat
