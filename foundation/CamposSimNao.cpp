/*
 * Forces a field to "S" or "N"; the test is case-sensitive, so "s" is replaced by the default.
 */
#include "foundation/CamposSimNao.h"

#include "platform/ui/Campos.h"

#include <QLineEdit>

void CorrigeSimNao(QLineEdit* campo, const QString& padrao) {
    const QString t = campo->text().trimmed();
    if (t != u"S" && t != u"N") campo->setText(padrao);
}

void SaidaSimNao(QLineEdit* campo, const QString& padrao) {
    plat::ui::AoSair(campo, [campo, padrao] { CorrigeSimNao(campo, padrao); });
}
