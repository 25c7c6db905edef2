#pragma once

#include "platform/db/Banco.h"
#include "platform/report/Relatorio.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

struct LinhaMala {
    QString nome, endereco, cidade, estado, cep;
};

// Customers in code order with a name: every one ("00"), those born in month `valor` ("01"),
// the one whose code is `valor` ("02").
std::vector<LinhaMala> ClientesDaMala(plat::db::Conexao& c, const QString& filtro, qint64 valor,
                                      const std::function<void(int, int)>& progresso = {});

// Path of etiqueta3.INI, in its own folder of the root.
QString CaminhoEtiqueta3();

// One mailing label per band, one across an A4 page.
class TFormMalaDirQui {
  public:
    TFormMalaDirQui(const std::vector<LinhaMala>& linhas, int altura, int margemTopo);
    TFormMalaDirQui(const TFormMalaDirQui&) = delete;
    TFormMalaDirQui& operator=(const TFormMalaDirQui&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
};

class TFormMalaDir : public QDialog {
    Q_OBJECT
  public:
    explicit TFormMalaDir(QWidget* parent = nullptr);

    QLineEdit* Edit6;  // top margin
    QLineEdit* Edit1;  // label height
    QComboBox* ComboBox1;
    QLabel* Label5;
    QLineEdit* Edit2;  // filter value
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn3;  // Restaurar Padrão
    QPushButton* BitBtn2;  // Retornar
    QPushButton* BitBtn1;  // Confirmar

    void Filtro();
    void BitBtn1Click();
};
