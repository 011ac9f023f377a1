/*
 * Writes the bench's CSV inputs. write_rows writes the header, then fills the same vector row by
 * row through a record function drawing from a seeded mt19937. long_record builds Japanese rows
 * and short_record ASCII ones. The same seed in every call makes each output identical from run to
 * run.
 */
#include "bench/csv_inputs.h"

#include <cstdio>
#include <random>
#include <vector>

#include "csv/writer.h"

namespace bench {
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

const char* const kShortFamily[] = {"Sato", "Suzuki", "Ito", "Kato", "Ono", "Mori", "Abe", "Ueda"};
const char* const kShortGiven[] = {"Ken", "Yui", "Ren", "Mio", "Sora", "Aoi"};
const char* const kStreet[] = {"Chuo", "Kita", "Minami", "Nishi", "Higashi"};
const char* const kCity[] = {"Tokyo", "Osaka", "Kobe", "Nara", "Sendai", "Kyoto"};
const char* const kShortNote[] = {"paid", "called", "sent", "todo", "hold"};

template <std::size_t N>
const char* pick(const char* const (&items)[N], std::mt19937& rng) {
  // Uniform enough for a bench; the small modulo bias is irrelevant here.
  return items[rng() % N];
}

// "20yy-mm-dd" for a random day.
std::string random_date(std::mt19937& rng) {
  // Yields years 2010 to 2024 once prefixed with "20". The day stops at 28, so every month is
  // valid.
  const auto year = static_cast<unsigned>(10 + rng() % 15);
  const auto month = static_cast<unsigned>(1 + rng() % 12);
  const auto day = static_cast<unsigned>(1 + rng() % 28);
  char date[16];
  std::snprintf(date, sizeof date, "20%02u-%02u-%02u", year, month, day);
  return date;
}

void long_record(std::size_t i, std::mt19937& rng, std::vector<std::string>& row) {
  row[0] = std::to_string(i);
  row[1] = std::string(pick(kFamily, rng)) + " " + pick(kGiven, rng);
  // The ", " inside the address forces the writer to quote the field.
  row[2] = std::string(pick(kTown, rng)) + std::to_string(rng() % 9 + 1) + "-" + std::to_string(rng() % 20 + 1) +
           ", " + std::to_string(rng() % 900 + 100) + "号室";
  row[3] = pick(kNote, rng);
  // r is 0 to 19: r == 0 (5%) appends CR LF, r == 1 (5%) appends LF and double quotes, so one row
  // in ten carries a line break.
  const unsigned r = rng() % 20;
  if (r == 0) row[3] += "\r\n続き：「至急」";
  if (r == 1) row[3] += "\n\"重要\"と記載";
  row[4] = random_date(rng);
}

void short_record(std::size_t i, std::mt19937& rng, std::vector<std::string>& row) {
  row[0] = std::to_string(i);
  row[1] = std::string(pick(kShortFamily, rng)) + " " + pick(kShortGiven, rng);
  row[2] = std::to_string(rng() % 90 + 1) + "-" + std::to_string(rng() % 9 + 1) + " " + pick(kStreet, rng) + " St, " +
           pick(kCity, rng);
  row[3] = pick(kShortNote, rng);
  // r below 4 takes both branches, so every row with quotes also has a line break; 8% get a break,
  // 4% the quotes.
  const unsigned r = rng() % 100;
  if (r < 8) row[3] += "\nmore";
  if (r < 4) row[3] += " \"re\"";
  row[4] = random_date(rng);
}

template <class Record>
void write_rows(const std::string& path, std::size_t rows, std::vector<std::string> header, Record record) {
  csv::Writer out = csv::Writer::create(path);
  out.write_row(header);
  // A fixed seed, so the same rows come out on every run and for both files.
  std::mt19937 rng(20240517);
  for (std::size_t i = 1; i <= rows; ++i) {
    // The header vector is reused as the row buffer; each record function overwrites all five
    // fields after the header was written.
    record(i, rng, header);
    out.write_row(header);
  }
  out.close();
}

}  // namespace

void write_long_rows(const std::string& path, std::size_t rows) {
  write_rows(path, rows, {"id", "名前", "住所", "メモ", "日付"}, long_record);
}

void write_short_rows(const std::string& path, std::size_t rows) {
  write_rows(path, rows, {"id", "name", "address", "note", "date"}, short_record);
}

}  // namespace bench
