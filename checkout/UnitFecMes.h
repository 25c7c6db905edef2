#pragma once

#include "foundation/Impressao.h"
#include "platform/db/Banco.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// What a range of registers received, one line per register that has anything to report.
struct LinhaBalancete {
    int caixa = 0;
    QDate data;          // EMISSAO of its last receipt, or the previous register's
    double valor = 0;    // the chosen payment form
    double custo = 0;    // every form
    double servico = 0;  // service fees
    double couvert = 0;
};

// Registers `de` to `ate` in order (none when reversed); `progresso` hears how many
// registers of the range are done.
std::vector<LinhaBalancete> Balancete(plat::db::Conexao& c, int de, int ate, int forma,
                                      const std::function<void(int feitos)>& progresso = {});

struct TextoBalancete {
    QString de, ate;  // as typed
    QString forma;    // characters 4 to 17 of the chosen form's line
    bool couvertETaxa = false;
};
QStringList LinhasBalancete(const std::vector<LinhaBalancete>& l, const TextoBalancete& t);

// The buffer as pages on the current printer; false when it could not be printed.
bool ImprimeRichEdit(const BufferImpressao& buffer);

class TFormFecMes : public QDialog {
    Q_OBJECT
  public:
    explicit TFormFecMes(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // first register
    QToolButton* SpeedButton1;
    QLineEdit* Edit2;  // last register
    QToolButton* SpeedButton2;
    QComboBox* ComboBox1;  // Tipo Pagamento: CD as item data
    QCheckBox* CheckBox1;  // Imprimir Couver e Taxa de Servico
    QCheckBox* CheckBox2;  // Visualizar o relatório
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn2;  // Imprimir
    QPushButton* BitBtn3;  // Retornar
    BufferImpressao impdervo;

    void FormCreate();
    void BitBtn2Click();
    void BitBtn3Click();
};
