// Deleting a column and making "id" the auto-increment key: both rebuild
// the table in one transaction, then refill the column list on a second
// connection and refresh the other pages.
#include <iostream>
#include <optional>

#include "db/error.h"
#include "db/transaction.h"
#include "pages/columns/page_one.h"
#include "pages/columns/table_rebuild.h"
#include "text/unicode.h"

namespace pages {

void PageOne::column_delete(const std::string& event_text) {
  std::cout << event_text << std::endl;
  selected_column = current_selection();
  if (selected_column.empty()) return;
  column_name = lstc.call_str({"get", selected_column.front()});
  if (!dialogs().ask_yes_no("確認", "本当にカラム「" + column_name + "」を削除しますか？（元に戻せません）")) return;
  const std::string dropped = column_name;
  rebuild(
      "カラム削除中にエラーが発生しました:\n",
      [this, &dropped](const std::vector<db::ColumnInfo>& columns) -> std::optional<RebuildPlan> {
        RebuildPlan plan = plan_without_column(columns, dropped);
        if (!plan.copied.empty()) return plan;
        dialogs().warning("警告", "すべてのカラムを削除することはできません。");
        return std::nullopt;
      },
      "カラム「" + dropped + "」を削除しました。", false);
}

void PageOne::id_edit() {
  const std::string name = text::strip(entry_text(entid));
  if (name != "id") {
    dialogs().error("エラー", "カラム名は「id」である必要があります。");
    return;
  }
  if (!dialogs().ask_yes_no("確認", "カラム「" + name + "」を『INTEGER PRIMARY KEY AUTOINCREMENT』に変更しますか？")) {
    return;
  }
  rebuild(
      "制約変更中にエラーが発生しました:\n",
      [this](const std::vector<db::ColumnInfo>& columns) -> std::optional<RebuildPlan> {
        // Without the column the rebuild would only strip the table's
        // constraints and report a key that is not there.
        if (has_id_column(columns)) return plan_id_key(columns);
        dialogs().error("エラー", "テーブル「" + tblname + "」にカラム「id」がありません。");
        return std::nullopt;
      },
      "カラム「" + name + "」を PRIMARY KEY AUTOINCREMENT に変更しました。", true);
}

void PageOne::rebuild(const std::string& failure_prefix, const PlanFor& plan_for, const std::string& done_text,
                      bool also_page_two) {
  try {
    {
      db::Connection c(dbfile);
      db::CommitOrRollback scope(c);
      const std::optional<RebuildPlan> plan = plan_for(db::table_info(c, tblname));
      if (!plan) return;
      rebuild_table(c, tblname, *plan);
      scope.commit();
    }
    dialogs().info("完了", done_text);
    lstc.call({"delete", 0, "end"});
    db::Connection c(dbfile);
    db::CommitOrRollback scope(c);
    reload_columns(c);
    scope.commit();
  } catch (const db::DatabaseError& e) {
    dialogs().error("エラー", failure_prefix + e.what());
    return;
  }
  refresh_other_pages(also_page_two);
}

}  // namespace pages
