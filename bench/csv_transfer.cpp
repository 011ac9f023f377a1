// CSV import and export at scale, one operation per process so that its
// time and peak memory can be measured from outside (bench/csv_transfer.sh):
//   bench_csv_transfer generate FILE [ROWS]   a test file of ROWS records
//   bench_csv_transfer import DB TABLE CSV     load CSV into a new TABLE
//   bench_csv_transfer export DB TABLE OUT     write TABLE to OUT
// Each prints the seconds its operation took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "csv/writer.h"
#include "db/connection.h"
#include "pages/start/csv_transfer.h"

namespace {

const char* const kFamily[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤"};
const char* const kGiven[] = {"太郎", "花子", "健一", "美咲", "翔太", "陽菜", "大輔", "結衣", "蓮", "さくら"};
const char* const kTown[] = {"東京都千代田区丸の内", "大阪府大阪市北区梅田", "愛知県名古屋市中村区名駅",
                             "福岡県福岡市博多区博多駅前", "北海道札幌市中央区北一条西"};
const char* const kNote[] = {"本日の打ち合わせは予定通り実施しました",
                             "見積書を送付済み、返信待ちです",
                             "在庫の確認をお願いします",
                             "次回の訪問は来週の火曜日を予定",
                             "担当者が不在のため折り返し連絡"};

template <std::size_t N>
const char* pick(const char* const (&items)[N], std::mt19937& rng) {
  return items[rng() % N];
}

// One record: a number, a Japanese name, an address holding a comma, a
// note that now and then holds a line break or a double quote, a date.
void make_record(std::size_t i, std::mt19937& rng, std::vector<std::string>& row) {
  row[0] = std::to_string(i);
  row[1] = std::string(pick(kFamily, rng)) + " " + pick(kGiven, rng);
  row[2] = std::string(pick(kTown, rng)) + std::to_string(rng() % 9 + 1) + "-" + std::to_string(rng() % 20 + 1) +
           ", " + std::to_string(rng() % 900 + 100) + "号室";
  row[3] = pick(kNote, rng);
  const unsigned r = rng() % 20;
  if (r == 0) row[3] += "\r\n続き：「至急」";
  if (r == 1) row[3] += "\n\"重要\"と記載";
  const auto year = static_cast<unsigned>(10 + rng() % 15);
  const auto month = static_cast<unsigned>(1 + rng() % 12);
  const auto day = static_cast<unsigned>(1 + rng() % 28);
  char date[16];
  std::snprintf(date, sizeof date, "20%02u-%02u-%02u", year, month, day);
  row[4] = date;
}

void generate(const std::string& path, std::size_t rows) {
  csv::Writer out = csv::Writer::create(path);
  std::vector<std::string> row = {"id", "名前", "住所", "メモ", "日付"};
  out.write_row(row);
  std::mt19937 rng(20240517);
  for (std::size_t i = 1; i <= rows; ++i) {
    make_record(i, rng, row);
    out.write_row(row);
  }
  out.close();
}

int usage() {
  std::fprintf(stderr,
               "usage: bench_csv_transfer generate FILE [ROWS]\n"
               "       bench_csv_transfer import DB TABLE CSV\n"
               "       bench_csv_transfer export DB TABLE OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const auto start = std::chrono::steady_clock::now();
  try {
    if (args[0] == "generate" && (args.size() == 2 || args.size() == 3)) {
      generate(args[1], args.size() == 3 ? std::stoul(args[2]) : 1000000);
    } else if (args[0] == "import" && args.size() == 4) {
      db::Connection conn(args[1]);
      pages::import_csv(conn, args[2], args[3], pages::ImportMode::recreate);
    } else if (args[0] == "export" && args.size() == 4) {
      db::Connection conn(args[1]);
      pages::export_csv(conn, args[2], args[3]);
    } else {
      return usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s failed: %s\n", args[0].c_str(), e.what());
    return 1;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%s: %.3f s\n", args[0].c_str(), took.count());
  return 0;
}
