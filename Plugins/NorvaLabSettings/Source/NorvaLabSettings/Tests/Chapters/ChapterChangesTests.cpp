// What the settings product lists at the end of a chapter: the rows the
// chapter's path targets name, once each, whose values differ from the
// chapter's start; for that chapter and player only.

#include "Conditions/ConditionTestFixture.h"
#include "NorvaLabSettingsProduct.h"
#include "Targets/NorvaLabSettingsPathTarget.h"

namespace
{
class FLabChapterChangesTest : public FLabConditionTest
{
protected:
	UNorvaLabSettingsPathTarget* Rows(std::initializer_list<const char*> Names, ENorvaLabSettingsPathPartKind Kind = ENorvaLabSettingsPathPartKind::Row)
	{
		UNorvaLabSettingsPathTarget* Target = NewObject<UNorvaLabSettingsPathTarget>();
		FNorvaLabSettingsPathPart Entry;
		Entry.Kind = ENorvaLabSettingsPathPartKind::PauseEntry;
		Entry.Name = FName("Settings");
		FNorvaLabSettingsPathPart Part;
		Part.Kind = Kind;
		for (const char* Name : Names)
		{
			Part.Rows.Add(T(Name));
		}
		Target->Parts = {Entry, Part};
		return Target;
	}
	TArray<FString> Changes(ULocalPlayer* For, const char* ChapterId) const
	{
		TArray<FText> Lines;
		Product->GetChapterChanges(For, FName(ChapterId), Lines);
		TArray<FString> Texts;
		for (const FText& Line : Lines)
		{
			Texts.Add(Line.ToString());
		}
		return Texts;
	}
	FString Line(const char* Name) const
	{
		const UNorvaSetting* Setting = View().FindSetting(T(Name));
		return View().GetDisplayName(Setting).ToString() + " (" + View().GetDisplayValue(Setting).ToString() + ")";
	}

	TStrongObjectPtr<UNorvaLabSettingsProduct> Product;
};

TEST_F(FLabChapterChangesTest, ListsEachChangedRowOnceForItsChapterAndPlayer)
{
	Product.Reset(NewObject<UNorvaLabSettingsProduct>());
	Offer(FName("Sound"), {{Rows({"Volume", "Level"}), nullptr}, {Rows({"Level", "Volume", "Quality"}), nullptr}, {nullptr, nullptr},
							  {Rows({"Flag"}, ENorvaLabSettingsPathPartKind::SetupRow), nullptr}});
	Offer(FName("Quiet"), {{Rows({"Volume"}, ENorvaLabSettingsPathPartKind::SetupRow), nullptr}});
	ASSERT_TRUE(Set("Volume", "95"));
	ASSERT_TRUE(Set("Quality", "Medium"));
	Product->HandleChapterStarted(Player, FName("Sound"));

	ASSERT_TRUE(Set("Volume", "40"));
	ASSERT_TRUE(Set("Volume", "41"));
	ASSERT_TRUE(Set("Level", "5"));
	ASSERT_TRUE(Set("Level", "0"));
	ASSERT_TRUE(Set("Quality", "High"));
	ASSERT_TRUE(Set("Flag", "true"));
	const TArray<FString> Listed = Changes(Player, "Sound");
	EXPECT_EQ(Listed, TArray<FString>({Line("Volume"), Line("Quality")})) << "changed back, and rows of other kinds, are not listed";

	// Another chapter or another player: nothing.
	EXPECT_EQ(Changes(Player, "Quiet").Num(), 0);
	FString Error;
	ULocalPlayer* Second = Loop.GetGameInstance()->CreateLocalPlayer(1, Error, true);
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(Changes(Second, "Sound").Num(), 0);
	EXPECT_EQ(Changes(nullptr, "Sound").Num(), 0);

	// A chapter without row parts lists nothing, and its start replaces the last one.
	Product->HandleChapterStarted(Player, FName("Quiet"));
	ASSERT_TRUE(Set("Volume", "10"));
	EXPECT_EQ(Changes(Player, "Quiet").Num(), 0);
	EXPECT_EQ(Changes(Player, "Sound").Num(), 0);
}
} // namespace
