#pragma once
// A game's settings, listed in one data asset: an ordered list of
// categories, each with an ordered list of settings that live inside the
// asset as instanced sub-objects. The collection fixes the order of tabs and
// rows, the category of every setting and the tags the models know.

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "GameplayTagContainer.h"
#include "Definitions/NorvaSetting.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaSettingsCollection.generated.h"


/** One category of a collection. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCategory
{
	GENERATED_BODY()

	/** The category's name on its tab. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText DisplayName;

	/** Identity of the category: look-ups by tag, the console's reset of one category. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FGameplayTag Tag;

	/** One of the framework's built-in icons (see UNorvaSettingsCollection::GetIconOptions); None for none. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Icon;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Summary;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UObject> Preview;

	/** The category's screen shows the video-memory meter. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bShowVideoMemory = false;

	/** The settings in row order, owned by the category; null entries are skipped everywhere. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TArray<TObjectPtr<UNorvaSetting>> Settings;
};

UCLASS(BlueprintType)
class UNorvaSettingsCollection : public UPrimaryDataAsset
{
	GENERATED_BODY()

public:
	/** The categories in display order. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsCategory> Categories;

	/** The first setting, in category and then row order, with that tag; null for an empty tag or none. */
	UFUNCTION(BlueprintPure)
	UNorvaSetting* FindSetting(FGameplayTag SettingTag) const;

	/** The names Icon can hold: None, then the framework's icons in enumeration order. */
	UFUNCTION()
	static TArray<FName> GetIconOptions();

	/** Every non-null setting, in category and then row order. */
	TArray<UNorvaSetting*> GetAllSettings() const;
	/** The settings that go to a game's server (IsNetworkShared), in collection order; a tag counts once, for its first setting. */
	TArray<UNorvaSetting*> GetNetworkSharedSettings() const;
	/**
	 * Appends, in collection order, the settings bound to a subtitle look
	 * binding or to the subtitle language; those of the subtitle font only
	 * with bIncludeFont.
	 */
	void GetSubtitleSettings(bool bIncludeFont, TArray<UNorvaSetting*>& OutSettings) const;

	/** Index of the first category with that tag; -1 for an empty tag or none. */
	int32 FindCategoryIndex(const FGameplayTag& CategoryTag) const;
	/** Index of the first category that holds that very setting; -1 when none does. */
	int32 FindCategoryIndexOfSetting(const UNorvaSetting* Setting) const;
};

/**
 * Picks the collection a settings owner uses: the project's collection when
 * it names one that loads, otherwise a new built-in collection owned by the
 * given outer (with one Error setup problem when a named one failed).
 */
struct FNorvaSettingsCollectionSource
{
	/**
	 * bOutUsingBuiltInLibrary tells whether the built-in library stands in.
	 * ProblemContext is the object the setup problem names (the project
	 * settings). Never returns null.
	 */
	static UNorvaSettingsCollection* GetCollection(const TSoftObjectPtr<UNorvaSettingsCollection>& CollectionReference, UObject* Outer,
		const UObject* ProblemContext, bool& bOutUsingBuiltInLibrary);
};
