#include "startup/basCommon.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "store/recordset.h"
#include <QDateTime>

ErrorInfo error_info(const std::exception& e) {
    if (auto app = dynamic_cast<const AppError*>(&e)) return {app->number(), app->text()};
    return {err::General, QString::fromLocal8Bit(e.what())};
}

void log_error(const QString& label, int number, const QString& text) {
    // The logger must never fail towards its caller, nor log its own failures.
    try {
        auto db = basCommon::app_db;
        if (!db) return;
        Recordset rs(db, "Select * From zError");
        rs.add_new();
        rs.set("errdate", QDateTime::currentDateTime());
        rs.set("errFunction", label);
        rs.set("ErrErr", number);
        rs.set("errError", text);
        rs.update();
        rs.close();
    } catch (...) {
    }
    try {
        ui::do_events();
    } catch (...) {
    }
}

bool Trap::operator()(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ++failures_;
        if (!silent_) {
            auto info = error_info(e);
            log_error(label_, info.number, info.text);
        }
    }
    return false;
}

bool basCommon::is_numeric(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (digit(i)) {
            ++digits;
        } else if (t[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        if (!digit(i)) return false;
        while (digit(i))
            ++i;
    }
    return i == n;
}

void report_unhandled(const std::exception& e) {
    const auto info = error_info(e);
    log_error("unhandled ", info.number, info.text);
    ui::msg_box(QString::number(info.number) + ": " + info.text, QMessageBox::Ok,
                QMessageBox::Critical);
}
