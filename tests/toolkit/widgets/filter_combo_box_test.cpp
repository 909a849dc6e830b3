/*
 * Checks a combo box filled from one filter string, which shows the descriptions and gives out the
 * mask of the selected entry. Filling it is silent, while a pick by key or mouse raises onClick
 * and then onChange, and an error in the first skips the second.
 */
#include "toolkit/widgets/filter_combo_box.h"

#include <gtest/gtest.h>

#include <QTest>

#include "tests/toolkit/widgets/browser_test_support.h"
#include "toolkit/core/error.h"

using Names = std::vector<std::string>;
using toolkit::TFilterComboBox;

namespace {

// Descriptions and masks alternate, separated by bars, so this string makes two entries.
const QString kFilter = "Pliki tekstowe ( *.txt )|*.txt|Wszystkie pliki ( *.* )|*.*";

TEST(TFilterComboBox, EntriesAreTheDescriptionsWithTheFirstSelected) {
  // A description without a mask, and an empty filter, both give "*.*". Semicolons belong to the
  // mask and do not split entries.
  const struct {
    QString filter;
    QStringList descriptions;
    std::string mask;
  } cases[] = {
      {kFilter, {"Pliki tekstowe ( *.txt )", "Wszystkie pliki ( *.* )"}, "*.txt"},
      {"Dzienniki|*.log;*.txt", {"Dzienniki"}, "*.log;*.txt"},
      {"Bez maski", {"Bez maski"}, "*.*"},
      {"", {}, "*.*"},
  };
  for (const auto& c : cases) {
    TFilterComboBox filter;
    EventLog log;
    // Attached before setFilter(), so that any event raised while filling would be logged.
    filter.onChange = log.record("change");
    filter.onClick = log.record("click");
    filter.setFilter(c.filter);
    QStringList shown;
    for (int i = 0; i < filter.count(); ++i) shown << filter.itemText(i);
    EXPECT_EQ(shown, c.descriptions) << c.filter.toStdString();
    EXPECT_EQ(filter.mask(), c.mask) << c.filter.toStdString();
    EXPECT_TRUE(log.calls.empty());
  }
}

TEST(TFilterComboBox, WithNothingSelectedTheLastEntryIsSelectedFirst) {
  TFilterComboBox filter;
  filter.setFilter(kFilter);
  filter.setCurrentIndex(-1);
  // Asking for the mask is what selects the last entry, so this call has to come before the check
  // of the index.
  EXPECT_EQ(filter.mask(), "*.*");
  EXPECT_EQ(filter.currentIndex(), 1);
}

TEST(TFilterComboBox, APickRaisesClickThenChange) {
  TFilterComboBox filter;
  filter.setFilter(kFilter);
  EventLog log;
  filter.onClick = [&](QObject* sender) {
    EXPECT_EQ(sender, &filter);
    // Logging the mask shows that the new entry is already in force when the first handler runs.
    log.calls.push_back("click " + filter.mask());
  };
  filter.onChange = [&](QObject*) { log.calls.push_back("change " + filter.mask()); };
  QTest::keyClick(&filter, Qt::Key_Down);
  EXPECT_EQ(log.take(), (Names{"click *.*", "change *.*"}));

  filter.showPopup();
  auto* list = filter.view();
  // Qt item views take mouse events on their viewport, so the click is sent there.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 0));
  EXPECT_EQ(log.take(), (Names{"click *.txt", "change *.txt"}));
}

TEST(TFilterComboBox, AnErrorInTheClickHandlerIsReportedAndSkipsChange) {
  TFilterComboBox filter;
  filter.setFilter(kFilter);
  ReportedErrors errors;
  EventLog log;
  filter.onClick = [](QObject*) { throw toolkit::Error("File not found"); };
  filter.onChange = log.record("change");
  QTest::keyClick(&filter, Qt::Key_Down);
  EXPECT_EQ(errors.messages, Names{"File not found"});
  EXPECT_TRUE(log.calls.empty());
}

}  // namespace
