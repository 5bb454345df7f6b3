/*
 * These tests pin down how a settings collection answers look-ups, how the built-in library fills
 * one, and how the collection source picks between a project asset and that library. The first
 * group assembles collections by hand from toggles and categories, then checks order, null
 * entries, shared tags and garbage collection. The library group compares a built collection with
 * a fixed table of nine categories. The source group runs on a fixture that holds the owner, the
 * context object, a problem capture and the asset paths to unregister, so that every result can be
 * checked together with what was reported.
 */
#include "Definitions/NorvaSettingsCollection.h"

#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "UObject/Object.h"

#include <gtest/gtest.h>

namespace
{
// The outer only places the setting in the object tree. It belongs to no category until a test
// puts it into a Settings array, which is how a setting unknown to its collection can be made.
UNorvaSettingToggle* MakeSetting(UObject* Outer, const FGameplayTag& Tag)
{
	UNorvaSettingToggle* Setting = NewObject<UNorvaSettingToggle>(Outer);
	Setting->Tag = Tag;
	return Setting;
}

// The returned reference points into the Categories array, so the next added category may move the
// storage and leave it dangling. Callers therefore use it within the same statement.
FNorvaSettingsCategory& AddCategory(UNorvaSettingsCollection* Collection, const FGameplayTag& Tag)
{
	FNorvaSettingsCategory& Category = Collection->Categories.AddDefaulted_GetRef();
	Category.Tag = Tag;
	return Category;
}

FString NamespaceOf(const FText& Text)
{
	return FTextInspector::GetNamespace(Text).Get("<none>");
}

FString KeyOf(const FText& Text)
{
	return FTextInspector::GetKey(Text).Get("<none>");
}
} // namespace

TEST(NorvaSettingsCollection, LookUpsFollowCategoryThenRowOrderAndSkipNulls)
{
	UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>(GetTransientPackage());
	UNorvaSettingToggle* First = MakeSetting(Collection, NorvaSettingsTags::Audio_Mono);
	UNorvaSettingToggle* Untagged = MakeSetting(Collection, FGameplayTag());
	// Shares its tag with First but is a separate object, which lets the checks below tell a
	// search by tag from a search by object.
	UNorvaSettingToggle* SameTag = MakeSetting(Collection, NorvaSettingsTags::Audio_Mono);
	UNorvaSettingToggle* Other = MakeSetting(Collection, NorvaSettingsTags::Display_VSync);
	// Has the collection as its outer but is never put into a category, so look-ups must miss it.
	UNorvaSettingToggle* Stranger = MakeSetting(Collection, NorvaSettingsTags::Display_HDR);

	// The first category has no tag itself and starts with a null and an untagged setting, so a
	// search has to step over both before it reaches First.
	AddCategory(Collection, FGameplayTag()).Settings = {nullptr, Untagged, First};
	AddCategory(Collection, NorvaSettingsTags::Category_Audio).Settings = {SameTag, nullptr, Other};
	AddCategory(Collection, NorvaSettingsTags::Category_Display);

	// Audio_Mono is carried by First in category 0 and by SameTag in category 1. Categories are
	// searched in order, so First wins.
	EXPECT_EQ(Collection->FindSetting(NorvaSettingsTags::Audio_Mono), First);
	EXPECT_EQ(Collection->FindSetting(NorvaSettingsTags::Display_VSync), Other);
	EXPECT_EQ(Collection->FindSetting(NorvaSettingsTags::Display_HDR), nullptr);
	// An empty tag finds nothing, even beside a setting without a tag.
	EXPECT_EQ(Collection->FindSetting(FGameplayTag()), nullptr);

	// The full list drops nulls but keeps untagged settings and repeated tags: six entries in the
	// two filled categories, minus two nulls, leave four.
	EXPECT_EQ(Collection->GetAllSettings(), (TArray<UNorvaSetting*>{Untagged, First, SameTag, Other}));

	EXPECT_EQ(Collection->FindCategoryIndex(NorvaSettingsTags::Category_Audio), 1);
	EXPECT_EQ(Collection->FindCategoryIndex(NorvaSettingsTags::Category_Display), 2);
	EXPECT_EQ(Collection->FindCategoryIndex(NorvaSettingsTags::Category_Picture), INDEX_NONE);
	// Category 0 has an empty tag, yet asking for an empty tag must not return 0.
	EXPECT_EQ(Collection->FindCategoryIndex(FGameplayTag()), INDEX_NONE);

	EXPECT_EQ(Collection->FindCategoryIndexOfSetting(First), 0);
	// The search here goes by object and not by tag: SameTag has the tag of First, which sits in
	// category 0, and still answers 1.
	EXPECT_EQ(Collection->FindCategoryIndexOfSetting(SameTag), 1);
	EXPECT_EQ(Collection->FindCategoryIndexOfSetting(Stranger), INDEX_NONE);
	// Both filled categories contain a null entry, and a null setting must not be matched against
	// them.
	EXPECT_EQ(Collection->FindCategoryIndexOfSetting(nullptr), INDEX_NONE);
}

TEST(NorvaSettingsCollection, NetworkSharedSettingsAreTheShareableOnesOncePerTag)
{
	UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>(GetTransientPackage());
	// Builds a toggle with a given share mode; the test places it in a category later, so creation
	// order and list order can differ.
	const auto Shared = [Collection](const FGameplayTag& Tag, ENorvaSettingNetworkShare Share) {
		UNorvaSettingToggle* Setting = MakeSetting(Collection, Tag);
		Setting->NetworkShare = Share;
		return Setting;
	};
	UNorvaSettingToggle* Mono = Shared(NorvaSettingsTags::Audio_Mono, ENorvaSettingNetworkShare::Server);
	UNorvaSettingToggle* Off = Shared(NorvaSettingsTags::Display_VSync, ENorvaSettingNetworkShare::Off);
	UNorvaSettingToggle* Untagged = Shared(FGameplayTag(), ENorvaSettingNetworkShare::AllPlayers);
	// The same tag as Mono with a different share mode. Only the position in the categories
	// decides which of the two is kept.
	UNorvaSettingToggle* SameTag = Shared(NorvaSettingsTags::Audio_Mono, ENorvaSettingNetworkShare::AllPlayers);
	UNorvaSettingToggle* Hdr = Shared(NorvaSettingsTags::Display_HDR, ENorvaSettingNetworkShare::AllPlayers);
	// The action has a tag and a share mode other than Off, so its absence from the result comes
	// from its kind alone.
	UNorvaSettingAction* Action = NewObject<UNorvaSettingAction>(Collection);
	Action->Tag = NorvaSettingsTags::Display_Resolution;
	Action->NetworkShare = ENorvaSettingNetworkShare::Server;
	AddCategory(Collection, FGameplayTag()).Settings = {Off, Untagged, Action};
	AddCategory(Collection, NorvaSettingsTags::Category_Audio).Settings = {Hdr, nullptr, Mono, SameTag};
	// Off, Untagged and Action drop out of the first category. In the second, Hdr comes before
	// Mono, the null is skipped, and SameTag is left out because Mono already took its tag.
	EXPECT_EQ(Collection->GetNetworkSharedSettings(), (TArray<UNorvaSetting*>{Hdr, Mono}));
}

TEST(NorvaSettingsCollection, SettingsOfACategoryStayAliveWithTheirCollection)
{
	UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>(GetTransientPackage());
	// Rooting keeps the collection through both garbage collections. Without it the first one
	// could take the collection and the held setting together, and the test would prove nothing
	// about the array.
	Collection->AddToRoot();
	// A setting made elsewhere and held only through the category's instanced array.
	UNorvaSettingToggle* Held = MakeSetting(GetTransientPackage(), NorvaSettingsTags::Audio_Mono);
	// A weak pointer watches the setting without keeping it alive.
	TWeakObjectPtr<UNorvaSettingToggle> Weak(Held);
	AddCategory(Collection, NorvaSettingsTags::Category_Audio).Settings = {Held};
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	// Dropping the categories removes the last strong reference. The setting's outer is the
	// transient package, and an outer does not keep its inner objects alive.
	Collection->Categories.Reset();
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	Collection->RemoveFromRoot();
}

TEST(NorvaSettingsCollection, IconOptionsComeFromTheUIModulesEnumerationWhenItExists)
{
	const char* Path = "/Script/NorvaSettingsCoreUI.ENorvaSettingsCoreUIIcon";
	// Which branch runs depends on whether the UI module's enumeration is present in the process.
	if (FindObject<UEnum>(nullptr, Path) == nullptr)
	{
		EXPECT_EQ(UNorvaSettingsCollection::GetIconOptions(), (TArray<FName>{NAME_None}));

		// Stand in for the UI module's icon set for the rest of this test.
		UPackage* Package = CreatePackage("/Script/NorvaSettingsCoreUI");
		UEnum* Icons = NewObject<UEnum>(Package, FName("ENorvaSettingsCoreUIIcon"));
		ASSERT_NE(Icons, nullptr);
		// The entries carry the enumeration name as a prefix, while the options are expected as
		// short names such as ChevronLeft.
		Icons->SetEnums({{FName("ENorvaSettingsCoreUIIcon::None"), 0}, {FName("ENorvaSettingsCoreUIIcon::ChevronLeft"), 1},
							{FName("ENorvaSettingsCoreUIIcon::Display"), 2}, {FName("ENorvaSettingsCoreUIIcon::Secret"), 3}},
			UEnum::ECppForm::EnumClass, true);
		// Marks the entry at index 3, Secret, as hidden, so four entries give three options.
		Icons->SetMetaData(TEXT("Hidden"), TEXT(""), 3);
		ASSERT_EQ(FindObject<UEnum>(nullptr, Path), Icons);

		EXPECT_EQ(UNorvaSettingsCollection::GetIconOptions(), (TArray<FName>{NAME_None, FName("ChevronLeft"), FName("Display")}));
		Icons->MarkAsGarbage();
		CollectGarbage();
		EXPECT_EQ(UNorvaSettingsCollection::GetIconOptions(), (TArray<FName>{NAME_None}));
	}
	else
	{
		// The UI module is linked: its set, None first, without the hidden count entry.
		const TArray<FName> Names = UNorvaSettingsCollection::GetIconOptions();
		// Stops here if the list is too short, since the next line reads index 0.
		ASSERT_GT(Names.Num(), 1);
		EXPECT_TRUE(Names[0].IsNone());
		EXPECT_TRUE(Names.Contains(FName("ChevronLeft")));
	}
}

// ---------------------------------------------------------------------------
// The built-in library

TEST(NorvaSettingsDefaultLibrary, BuildsTheNineCategoriesWithTheirTagsInAUniquelyNamedCollection)
{
	// Any object can serve as the owner; a toggle is simply an easy one to create.
	UObject* Owner = NewObject<UNorvaSettingToggle>(GetTransientPackage());
	UNorvaSettingsCollection* Collection = FNorvaSettingsDefaultLibrary::BuildCollection(Owner);
	ASSERT_NE(Collection, nullptr);
	EXPECT_EQ(Collection->GetOuter(), Owner);
	// Only the start of the name is compared, because a unique name may continue after the base.
	EXPECT_TRUE(Collection->GetName().StartsWith(TEXT("NorvaSettingsDefaultLibrary"), ESearchCase::CaseSensitive)) << Collection->GetName();
	EXPECT_FALSE(Collection->HasAnyFlags(RF_Public | RF_Standalone | RF_Transient | RF_Transactional));

	struct FExpected
	{
		const char* Key;
		const char* Name;
		FGameplayTag Tag;
	};
	// The order of this table matters: the loop compares entry by entry with the collection's own
	// order.
	const TArray<FExpected> Expected = {{"DisplayCategory", "Display", NorvaSettingsTags::Category_Display},
		{"GraphicsCategory", "Graphics", NorvaSettingsTags::Category_Graphics}, {"PictureCategory", "Picture", NorvaSettingsTags::Category_Picture},
		{"AudioCategory", "Audio", NorvaSettingsTags::Category_Audio}, {"LanguageCategory", "Language", NorvaSettingsTags::Category_Language},
		{"ControlsCategory", "Controls", NorvaSettingsTags::Category_Controls}, {"CameraCategory", "Camera", NorvaSettingsTags::Category_Camera},
		{"AccessibilityCategory", "Accessibility", NorvaSettingsTags::Category_Accessibility},
		{"GameplayCategory", "Gameplay", NorvaSettingsTags::Category_Gameplay}};
	// Must stop the test on a mismatch, because the loop indexes Categories with the length of the
	// table.
	ASSERT_EQ(Collection->Categories.Num(), Expected.Num());
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		const FNorvaSettingsCategory& Category = Collection->Categories[Index];
		EXPECT_EQ(Category.Tag, Expected[Index].Tag);
		EXPECT_EQ(Category.Icon, FName(Expected[Index].Name));
		EXPECT_EQ(Category.DisplayName.ToString(), Expected[Index].Name);
		EXPECT_EQ(NamespaceOf(Category.DisplayName), "NorvaSettingsDefaultLibrary");
		EXPECT_EQ(KeyOf(Category.DisplayName), Expected[Index].Key);
		// The expected flag is true for Graphics and false for the other eight.
		EXPECT_EQ(Category.bShowVideoMemory, FString(Expected[Index].Name) == "Graphics");
		EXPECT_TRUE(Category.Summary.IsEmpty());
		EXPECT_TRUE(Category.Preview.IsNull());
		// Getting the same index back also shows that no earlier category carries this tag.
		EXPECT_EQ(Collection->FindCategoryIndex(Expected[Index].Tag), int32(Index));
	}
}

TEST(NorvaSettingsDefaultLibrary, EveryCallBuildsANewIndependentCollection)
{
	UObject* Owner = NewObject<UNorvaSettingToggle>(GetTransientPackage());
	UNorvaSettingsCollection* A = FNorvaSettingsDefaultLibrary::BuildCollection(Owner);
	UNorvaSettingsCollection* B = FNorvaSettingsDefaultLibrary::BuildCollection(Owner);
	ASSERT_NE(A, nullptr);
	ASSERT_NE(B, nullptr);
	EXPECT_NE(A, B);
	EXPECT_NE(A->GetFName(), B->GetFName());
	// Category 0 is Display, whose flag is off when built. Switching it on in A shows whether B
	// shares any data with it.
	A->Categories[0].bShowVideoMemory = true;
	EXPECT_FALSE(B->Categories[0].bShowVideoMemory);

	// No outer: the transient package. A name already taken still gives a collection.
	UNorvaSettingsCollection* Loose = FNorvaSettingsDefaultLibrary::BuildCollection(nullptr);
	ASSERT_NE(Loose, nullptr);
	EXPECT_EQ(Loose->GetOuter(), GetTransientPackage());
	// Asks for the name that A already holds under the same owner. The result must be another,
	// fully filled object, leaving A in place.
	UNorvaSettingsCollection* Clash = FNorvaSettingsDefaultLibrary::BuildCollection(Owner, A->GetFName());
	ASSERT_NE(Clash, nullptr);
	EXPECT_NE(Clash, A);
	EXPECT_EQ(Clash->Categories.Num(), 9);
}

// ---------------------------------------------------------------------------
// The collection source

class FCollectionSourceTest : public ::testing::Test
{
protected:
	// The capture begins last, so it holds only problems reported from here on.
	void SetUp() override
	{
		Owner = NewObject<UNorvaSettingToggle>(GetTransientPackage());
		Context = NewObject<UNorvaSettingToggle>(GetTransientPackage());
		Capture.Begin();
	}
	// The asset store outlives a single test, so each path registered by this one is taken out
	// again.
	void TearDown() override
	{
		Capture.End();
		for (const char* Path : RegisteredPaths)
		{
			FAssetStore::Get().Unregister(Path);
		}
	}
	// Makes the asset store answer a package path with a new object of the given class. The
	// assertion inside returns from this helper only, so a failed registration does not end the
	// calling test.
	void Register(const char* PackagePath, UClass* Class)
	{
		RegisteredPaths.Add(PackagePath);
		ASSERT_TRUE(FAssetStore::Get().Register(PackagePath, [Class](UPackage* Package, FName Name) -> UObject* {
			return NewObject<UObject>(Package, Class, Name);
		}));
	}

	UObject* Owner = nullptr;
	UObject* Context = nullptr;
	FNorvaSettingsCoreSetupProblemCapture Capture;
	// Holds bare pointers that are read again in TearDown, so callers must pass strings that live
	// that long, such as literals.
	TArray<const char*> RegisteredPaths;
};

TEST_F(FCollectionSourceTest, NoReferenceUsesTheBuiltInLibraryQuietly)
{
	// Starts as the opposite of the expected answer, so the check also proves that the call wrote
	// it.
	bool bBuiltIn = false;
	UNorvaSettingsCollection* Collection = FNorvaSettingsCollectionSource::GetCollection({}, Owner, Context, bBuiltIn);
	ASSERT_NE(Collection, nullptr);
	EXPECT_TRUE(bBuiltIn);
	EXPECT_EQ(Collection->GetOuter(), Owner);
	EXPECT_EQ(Collection->Categories.Num(), 9);
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

TEST_F(FCollectionSourceTest, AProjectCollectionIsUsedLoadedOrFromTheAssetStore)
{
	Register("/Game/NorvaSettingsTests/ProjectCollection", UNorvaSettingsCollection::StaticClass());
	const TSoftObjectPtr<UNorvaSettingsCollection> Reference(FSoftObjectPath("/Game/NorvaSettingsTests/ProjectCollection.ProjectCollection"));
	// Get does not load anything, so null here confirms that the next call has to load the asset.
	ASSERT_EQ(Reference.Get(), nullptr);

	bool bBuiltIn = true;
	UNorvaSettingsCollection* Loaded = FNorvaSettingsCollectionSource::GetCollection(Reference, Owner, Context, bBuiltIn);
	ASSERT_NE(Loaded, nullptr);
	EXPECT_FALSE(bBuiltIn);
	EXPECT_EQ(Loaded->GetPathName(), "/Game/NorvaSettingsTests/ProjectCollection.ProjectCollection");
	// An empty project collection is still used as it is; having no categories does not trigger
	// the fallback.
	EXPECT_TRUE(Loaded->Categories.IsEmpty());

	// Already loaded: the same object again, not a second load.
	bBuiltIn = true;
	EXPECT_EQ(FNorvaSettingsCollectionSource::GetCollection(Reference, Owner, Context, bBuiltIn), Loaded);
	EXPECT_FALSE(bBuiltIn);
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

TEST_F(FCollectionSourceTest, AMissingOrForeignAssetFallsBackWithOneError)
{
	const TSoftObjectPtr<UNorvaSettingsCollection> Missing(FSoftObjectPath("/Game/NorvaSettingsTests/Gone.Gone"));
	bool bBuiltIn = false;
	UNorvaSettingsCollection* First = FNorvaSettingsCollectionSource::GetCollection(Missing, Owner, Context, bBuiltIn);
	ASSERT_NE(First, nullptr);
	EXPECT_TRUE(bBuiltIn);
	EXPECT_EQ(First->GetOuter(), Owner);
	EXPECT_EQ(First->Categories.Num(), 9);

	// One problem must exist before index 0 is read.
	ASSERT_EQ(Capture.Problems.Num(), 1);
	const FNorvaSettingsCoreSetupProblem& Problem = Capture.Problems[0];
	EXPECT_EQ(Problem.Severity, EMessageSeverity::Error);
	EXPECT_EQ(Problem.Context.Get(), Context);
	EXPECT_EQ(Problem.Message.ToString(),
		"Norva Settings: the collection /Game/NorvaSettingsTests/Gone.Gone named in Project Settings > Plugins > Norva Settings could not be "
		"loaded, so the built-in library is used instead.");
	EXPECT_EQ(Problem.Fix.ToString(),
		"Assign an existing Norva Settings Collection asset, or clear the field to use the built-in library on purpose. In a packaged game, "
		"check that the asset was cooked: the Norva Settings editor module adds it to every cook.");
	EXPECT_EQ(NamespaceOf(Problem.Fix), "NorvaSettingsCollectionSource");
	EXPECT_EQ(KeyOf(Problem.Fix), "MissingCollectionFix");

	// Each fallback builds its own collection; the repeated problem is not reported again.
	UNorvaSettingsCollection* Second = FNorvaSettingsCollectionSource::GetCollection(Missing, Owner, Context, bBuiltIn);
	EXPECT_NE(Second, First);
	EXPECT_EQ(Capture.Problems.Num(), 1);

	// An asset of another class counts as not loadable.
	Register("/Game/NorvaSettingsTests/NotACollection", UNorvaSettingToggle::StaticClass());
	// This path does lead to an object, but a toggle, so only its class can make the source reject
	// it.
	const TSoftObjectPtr<UNorvaSettingsCollection> Foreign(FSoftObjectPath("/Game/NorvaSettingsTests/NotACollection.NotACollection"));
	bBuiltIn = false;
	UNorvaSettingsCollection* Fallback = FNorvaSettingsCollectionSource::GetCollection(Foreign, Owner, Context, bBuiltIn);
	ASSERT_NE(Fallback, nullptr);
	EXPECT_TRUE(bBuiltIn);
	// The repeated path above added nothing, while this new path adds a second problem.
	ASSERT_EQ(Capture.Problems.Num(), 2);
	EXPECT_TRUE(Capture.Problems[1].Message.ToString().Contains(TEXT("/Game/NorvaSettingsTests/NotACollection.NotACollection"), ESearchCase::CaseSensitive));
}

TEST_F(FCollectionSourceTest, TheMissingCollectionMessageIsLocalisedByItsKey)
{
	// The message is a formatted text: its pattern is found by namespace and key when the language changes.
	const char* Source = "Norva Settings: the collection {0} named in Project Settings > Plugins > Norva Settings could not be loaded, so the "
						 "built-in library is used instead.";
	ASSERT_TRUE(FTextLocalizationManager::Get().AddDisplayString("de", "NorvaSettingsCollectionSource", "MissingCollection", Source,
		"Die Sammlung {0} fehlt."));
	bool bBuiltIn = false;
	FNorvaSettingsCollectionSource::GetCollection(
		TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath("/Game/NorvaSettingsTests/Elsewhere.Elsewhere")), Owner, Context, bBuiltIn);
	ASSERT_EQ(Capture.Problems.Num(), 1);
	FInternationalization::Get().SetCurrentCulture("de");
	// The problem was captured before the switch to German, so the text has to look up its pattern
	// again now and fill {0} with the stored path.
	const FString German = Capture.Problems[0].Message.ToString();
	// Culture and display strings are shared by the whole process, so both are put back; the
	// German result is already held in a plain string.
	FInternationalization::Get().SetCurrentCulture("en");
	FTextLocalizationManager::Get().ClearDisplayStrings("de");
	EXPECT_EQ(German, "Die Sammlung /Game/NorvaSettingsTests/Elsewhere.Elsewhere fehlt.");
}
