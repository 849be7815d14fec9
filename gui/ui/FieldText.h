// Text in a framed static field, shown whole.
#pragma once

class QLabel;
class QString;

// Sets the field's text and tooltip. A text wider than the field is drawn in the field's own
// font made just small enough to hold every character, so that no digit of a number is ever
// cut off; a text that fits is drawn in the font of the field's window. The font is fitted
// again whenever the field is resized.
void SetFieldText(QLabel& field, const QString& text);
