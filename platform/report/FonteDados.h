#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace plat::db {
class Resultado;
}
namespace plat::data {
class Conjunto;
}

namespace plat::report {

// The rows a report walks, in the source's own order (the report never sorts).
class FonteDados {
  public:
    virtual ~FonteDados() = default;
    virtual void primeiro() = 0;
    virtual void proximo() = 0;
    virtual bool fim() const = 0;
    // Value of a field of the current row, by name without regard to case; null when unknown.
    virtual QVariant valor(const QString& campo) const = 0;
    // Names of the fields, so a report can keep the last row of a group after moving on.
    virtual QStringList campos() const = 0;
};

// Over the rows of a query; the result must outlive the source.
class FonteResultado : public FonteDados {
  public:
    explicit FonteResultado(const db::Resultado& r) : r_(r) {}
    void primeiro() override { linha_ = 0; }
    void proximo() override { ++linha_; }
    bool fim() const override;
    QVariant valor(const QString& campo) const override;
    QStringList campos() const override;

  private:
    const db::Resultado& r_;
    std::size_t linha_ = 0;
};

// Over any cursor reached through callbacks (a dataset, an in-memory table).
class FonteCursor : public FonteDados {
  public:
    struct Funcoes {
        std::function<void()> primeiro;
        std::function<void()> proximo;
        std::function<bool()> fim;
        std::function<QVariant(const QString&)> valor;
        std::function<QStringList()> campos;
    };
    explicit FonteCursor(Funcoes f) : f_(std::move(f)) {}
    void primeiro() override { f_.primeiro(); }
    void proximo() override { f_.proximo(); }
    bool fim() const override { return f_.fim(); }
    QVariant valor(const QString& campo) const override { return f_.valor(campo); }
    QStringList campos() const override { return f_.campos ? f_.campos() : QStringList(); }

  private:
    Funcoes f_;
};

// Rows kept in memory, for gathered report lines and tests.
class FonteLinhas : public FonteDados {
  public:
    explicit FonteLinhas(QStringList campos) : campos_(std::move(campos)) {}
    FonteLinhas& linha(QVariantList valores) {
        linhas_.push_back(std::move(valores));
        return *this;
    }
    void primeiro() override { atual_ = 0; }
    void proximo() override { ++atual_; }
    bool fim() const override { return atual_ >= linhas_.size(); }
    QVariant valor(const QString& campo) const override;
    QStringList campos() const override { return campos_; }
    std::size_t tamanho() const { return linhas_.size(); }

  private:
    QStringList campos_;
    std::vector<QVariantList> linhas_;
    std::size_t atual_ = 0;
};

// The rows of a dataset as a report walks them: its order and filter, from its first row on
// (the dataset is left after its last row, as a report leaves it).
FonteCursor FonteDoConjunto(data::Conjunto& c);

}  // namespace plat::report
