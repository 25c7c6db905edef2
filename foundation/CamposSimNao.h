#pragma once

#include <QString>

class QLineEdit;

// An "S"/"N" field: any other value (blanks aside) becomes `padrao`.
void CorrigeSimNao(QLineEdit* campo, const QString& padrao);
// The same correction as the field's Exit.
void SaidaSimNao(QLineEdit* campo, const QString& padrao);
