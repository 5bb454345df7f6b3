#pragma once
// Gameplay tags: hierarchical names ("A.B.C") registered with the tags
// manager. A tag is valid only when its name is registered; every parent of
// a registered tag ("A.B" and "A" for "A.B.C") is registered with it.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameplayTagContainer.generated.h"

class UGameplayTagsManager;
struct FGameplayTagContainer;

USTRUCT()
struct FGameplayTag
{
	GENERATED_BODY()

	FGameplayTag() = default;

	/**
	 * The registered tag of that name. An unknown name gives an empty tag,
	 * and logs an error only when bErrorIfNotFound is set.
	 */
	static FGameplayTag RequestGameplayTag(const FName& TagName, bool bErrorIfNotFound = true);
	/** Whether a name is a registered tag, without logging. */
	static bool IsValidGameplayTagString(const FString& TagString);

	bool IsValid() const { return !TagName.IsNone(); }
	const FName& GetTagName() const { return TagName; }
	FString ToString() const { return TagName.IsNone() ? FString() : TagName.ToString(); }

	/** Same tag; false when either is empty. */
	bool MatchesTagExact(const FGameplayTag& Other) const { return Other.IsValid() && TagName == Other.TagName; }
	/** This tag is Other or lies under it: "A.B.C" matches "A.B" (not "A.BC", nor the other way round). */
	bool MatchesTag(const FGameplayTag& Other) const;
	bool MatchesAny(const FGameplayTagContainer& Container) const;
	bool MatchesAnyExact(const FGameplayTagContainer& Container) const;
	/** How many leading segments the two share (0 when either is empty). */
	int32 MatchesTagDepth(const FGameplayTag& Other) const;

	/** "A.B" for "A.B.C"; empty for a tag of one segment. */
	FGameplayTag RequestDirectParent() const;
	/** This tag and all its parents. */
	FGameplayTagContainer GetGameplayTagParents() const;

	bool operator==(const FGameplayTag& Other) const { return TagName == Other.TagName; }
	bool operator!=(const FGameplayTag& Other) const { return TagName != Other.TagName; }
	/** Ordered by name text, so sorted tags read alphabetically. */
	bool operator<(const FGameplayTag& Other) const { return TagName.LexicalLess(Other.TagName); }

	friend uint32 GetTypeHash(const FGameplayTag& Tag) { return GetTypeHash(Tag.TagName); }

	static const FGameplayTag EmptyTag;

	/** Text form (TagName="A.B"). Import also takes a bare or quoted name; an unknown name gives an empty tag and a warning. */
	bool ExportTextItem(FString& ValueStr, const FGameplayTag& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

private:
	friend class UGameplayTagsManager;
	explicit FGameplayTag(const FName& InTagName) : TagName(InTagName) {}

	UPROPERTY(VisibleAnywhere, SaveGame)
	FName TagName;
};

template <>
struct std::hash<FGameplayTag>
{
	size_t operator()(const FGameplayTag& Tag) const noexcept { return GetTypeHash(Tag); }
};

inline FString LexToString(const FGameplayTag& Tag) { return Tag.ToString(); }

/** An ordered set of tags, without duplicates. */
USTRUCT()
struct FGameplayTagContainer
{
	GENERATED_BODY()

	FGameplayTagContainer() = default;
	explicit FGameplayTagContainer(const FGameplayTag& Tag) { AddTag(Tag); }

	static FGameplayTagContainer CreateFromArray(const TArray<FGameplayTag>& Tags);

	/** Adds a valid tag that is not held yet. */
	void AddTag(const FGameplayTag& Tag);
	/** Adds without the duplicate check, for callers that know. */
	void AddTagFast(const FGameplayTag& Tag) { GameplayTags.push_back(Tag); }
	void AppendTags(const FGameplayTagContainer& Other);
	/** Returns whether the tag was held. */
	bool RemoveTag(const FGameplayTag& Tag);
	void RemoveTags(const FGameplayTagContainer& Other);
	void Reset() { GameplayTags.clear(); }

	/** A held tag matches Tag: a container with "A.B.C" has "A.B". */
	bool HasTag(const FGameplayTag& Tag) const;
	bool HasTagExact(const FGameplayTag& Tag) const;
	/** Some tag of Other is had (HasTag); false for an empty Other. */
	bool HasAny(const FGameplayTagContainer& Other) const;
	bool HasAnyExact(const FGameplayTagContainer& Other) const;
	/** Every tag of Other is had (HasTag); true for an empty Other. */
	bool HasAll(const FGameplayTagContainer& Other) const;
	bool HasAllExact(const FGameplayTagContainer& Other) const;

	int32 Num() const { return int32(GameplayTags.size()); }
	bool IsEmpty() const { return GameplayTags.empty(); }
	bool IsValid() const { return !GameplayTags.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	/** The tag at Index, or an empty tag out of range. */
	FGameplayTag GetByIndex(int32 Index) const { return IsValidIndex(Index) ? GameplayTags[size_t(Index)] : FGameplayTag(); }
	FGameplayTag First() const { return GetByIndex(0); }
	FGameplayTag Last() const { return GetByIndex(Num() - 1); }
	const TArray<FGameplayTag>& GetGameplayTagArray() const { return GameplayTags; }

	/** "A.B, C.D" */
	FString ToStringSimple() const;

	TArray<FGameplayTag>::const_iterator begin() const { return GameplayTags.begin(); }
	TArray<FGameplayTag>::const_iterator end() const { return GameplayTags.end(); }

	/** Same tags in any order. */
	bool operator==(const FGameplayTagContainer& Other) const;
	bool operator!=(const FGameplayTagContainer& Other) const { return !(*this == Other); }

	static const FGameplayTagContainer EmptyContainer;

private:
	UPROPERTY(EditAnywhere, SaveGame)
	TArray<FGameplayTag> GameplayTags;
};
