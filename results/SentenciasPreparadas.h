#pragma once
// The statements of one write to the history, each prepared once: importing a class list runs the same dozen
// statements for hundreds of rows, and preparing one costs about as much as running it.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <map>
#include <optional>

class SentenciasPreparadas
{
public:
    explicit SentenciasPreparadas(const QSqlDatabase& db);

    // Runs sql with the values bound in order, preparing it the first time. The statement it returns stays valid
    // until this object goes, and a read must be finished (QSqlQuery::finish) before the same sql runs again.
    std::optional<QSqlError> ejecutar(const QString& sql, const QVariantList& valores, QSqlQuery** consulta = nullptr);

private:
    QSqlDatabase m_db;
    // A map, not a hash: a statement handed out keeps its address while others are added.
    std::map<QString, QSqlQuery> m_sentencias;
};
