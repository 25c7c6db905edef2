#pragma once

#include "platform/data/Conjunto.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Data-aware controls: a widget shows a field of the current row and follows the dataset;
// typing into it starts editing (as the old data-aware edits did) and what was typed reaches
// the field when the control is left or the row is posted.
namespace plat::data {

class Vinculo : public QObject {
    Q_OBJECT
  public:
    Vinculo(QObject* controle, Conjunto& c, QString campo);
    const QString& campo() const { return campo_; }

  protected:
    // Writes what the user typed (when anything is pending).
    void entrega();
    void marcaDigitado();  // starts editing the row
    virtual void mostra(const QVariant& v) = 0;
    virtual QVariant lido() const = 0;
    void atualiza();
    Conjunto& conjunto() const { return *c_; }

  private:
    QPointer<Conjunto> c_;
    QString campo_;
    bool pendente_ = false;
    bool mostrando_ = false;
};

// A line edit on a field.
Vinculo* LigaEdit(QLineEdit* e, Conjunto& c, const QString& campo);
// A label showing a field (read only).
Vinculo* LigaRotulo(QLabel* l, Conjunto& c, const QString& campo);
// A check box on a yes/no field ("S"/"N" unless other values are given).
Vinculo* LigaCheck(QCheckBox* b, Conjunto& c, const QString& campo,
                   const QVariant& marcado = QStringLiteral("S"),
                   const QVariant& desmarcado = QStringLiteral("N"));
// A combo box whose text is the field's value.
Vinculo* LigaCombo(QComboBox* b, Conjunto& c, const QString& campo);

}  // namespace plat::data
