#pragma once
// The registry of gameplay tags. Tags come from native tag objects (and from
// code that adds them); a tag's parents are registered with it, so a
// project needs no tag table for native tags to be valid.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"

#include <shared_mutex>

DECLARE_LOG_CATEGORY_EXTERN(LogGameplayTags, Log, All)

class UGameplayTagsManager
{
public:
	/** The process's manager; exists from the first call on (native tags register during static start-up). */
	static UGameplayTagsManager& Get();

	/** See FGameplayTag::RequestGameplayTag. */
	FGameplayTag RequestGameplayTag(const FName& TagName, bool bErrorIfNotFound = true) const;
	bool IsDictionaryTag(const FName& TagName) const;

	/**
	 * Registers a tag from code (its parents come with it). A name that is not
	 * a well-formed tag is refused with an error and gives an empty tag.
	 * Registrations are counted: the tag stays until each is removed.
	 */
	FGameplayTag AddNativeGameplayTag(const FName& TagName, const FString& TagDevComment = FString());
	/** Undoes one AddNativeGameplayTag; returns whether the tag had been added. */
	bool RemoveNativeGameplayTag(const FName& TagName);

	/** Empty text when TagString is a well-formed tag name, else why it is not. */
	static FString GetTagNameProblem(std::string_view TagString);

	/** The tag and its parents, the tag first. */
	FGameplayTagContainer RequestGameplayTagParents(const FGameplayTag& Tag) const;
	/** Every registered tag under Tag, at any depth, in name order (Tag itself not included). */
	FGameplayTagContainer RequestGameplayTagChildren(const FGameplayTag& Tag) const;
	/** "A.B" for "A.B.C"; empty for a tag of one segment. */
	FGameplayTag RequestGameplayTagDirectParent(const FGameplayTag& Tag) const;
	/**
	 * Every registered tag in name order. With bOnlyIncludeDictionaryTags, only
	 * tags registered by name (not those present only as a parent).
	 */
	void RequestAllGameplayTags(FGameplayTagContainer& OutTags, bool bOnlyIncludeDictionaryTags) const;
	/** The developer comment a tag was registered with (the first non-empty one). */
	FString GetTagDevComment(const FGameplayTag& Tag) const;

	UGameplayTagsManager(const UGameplayTagsManager&) = delete;
	UGameplayTagsManager& operator=(const UGameplayTagsManager&) = delete;

private:
	UGameplayTagsManager() = default;

	struct FTagNode
	{
		int32 ExplicitCount = 0; // registrations of this very name
		int32 TreeCount = 0; // registrations of this name or names under it
		FString DevComment;
		TArray<FName> Chain; // this name and its parents, kept so removal needs no text
	};
	// Keyed by the tag's FName (case-insensitive).
	std::unordered_map<FName, FTagNode> Nodes;
	mutable std::shared_mutex Mutex;
};
