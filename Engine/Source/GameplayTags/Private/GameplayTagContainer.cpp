/*
 * Answers hierarchy questions about tags by comparing their name text, and set questions about
 * containers by scanning an array. Name and parent lookups are forwarded to the tags manager,
 * which holds the registered names; matching does not consult it. The loose container tests come
 * down to MatchesTag and the exact ones to name equality.
 */
#include "GameplayTagContainer.h"

#include "GameplayTagsManager.h"
#include "Misc/StringUtils.h"

#include <algorithm>

FGameplayTag FGameplayTag::RequestGameplayTag(const FName& TagName, bool bErrorIfNotFound)
{
	return UGameplayTagsManager::Get().RequestGameplayTag(TagName, bErrorIfNotFound);
}

bool FGameplayTag::IsValidGameplayTagString(const FString& TagString)
{
	// The form check runs first, so malformed text is turned away before an FName is made from it.
	return UGameplayTagsManager::GetTagNameProblem(TagString).empty()
		&& UGameplayTagsManager::Get().RequestGameplayTag(FName(TagString), false).IsValid();
}

bool FGameplayTag::MatchesTag(const FGameplayTag& Other) const
{
	if (!IsValid() || !Other.IsValid())
	{
		return false;
	}
	// Equal names must be settled here, because the prefix test below demands a strictly longer
	// name.
	if (TagName == Other.TagName)
	{
		return true;
	}
	const FString Mine = TagName.ToString();
	const FString Theirs = Other.TagName.ToString();
	// The size test comes first to keep the index in range. The character after the prefix must be
	// a dot: "A.BC" against "A.B" has 'C' at index 3, so it does not match.
	return Mine.size() > Theirs.size() && Mine[Theirs.size()] == '.'
		&& StringUtils::EqualsIgnoreCase(std::string_view(Mine).substr(0, Theirs.size()), Theirs);
}

bool FGameplayTag::MatchesAny(const FGameplayTagContainer& Container) const
{
	return std::any_of(Container.begin(), Container.end(), [this](const FGameplayTag& Tag) { return MatchesTag(Tag); });
}

bool FGameplayTag::MatchesAnyExact(const FGameplayTagContainer& Container) const
{
	return std::any_of(Container.begin(), Container.end(), [this](const FGameplayTag& Tag) { return MatchesTagExact(Tag); });
}

int32 FGameplayTag::MatchesTagDepth(const FGameplayTag& Other) const
{
	if (!IsValid() || !Other.IsValid())
	{
		return 0;
	}
	const FString A = TagName.ToString();
	const FString B = Other.TagName.ToString();
	int32 Depth = 0;
	size_t Start = 0;
	// Compares one segment per turn. For "Match.B.C" and "Match.BC.D" the first segments both end
	// at 5, giving depth 1; the next end at 7 and 8, so the loop stops with 1.
	while (Start <= A.size() && Start <= B.size())
	{
		// A failed find gives npos, which min turns into the text's length. The last segment then
		// ends there, and the next Start lies past the end and closes the loop.
		const size_t EndA = std::min(A.find('.', Start), A.size());
		const size_t EndB = std::min(B.find('.', Start), B.size());
		if (EndA != EndB || !StringUtils::EqualsIgnoreCase(std::string_view(A).substr(Start, EndA - Start),
								std::string_view(B).substr(Start, EndB - Start)))
		{
			break;
		}
		++Depth;
		Start = EndA + 1;
	}
	return Depth;
}

FGameplayTag FGameplayTag::RequestDirectParent() const
{
	return UGameplayTagsManager::Get().RequestGameplayTagDirectParent(*this);
}

FGameplayTagContainer FGameplayTag::GetGameplayTagParents() const
{
	return UGameplayTagsManager::Get().RequestGameplayTagParents(*this);
}

FGameplayTagContainer FGameplayTagContainer::CreateFromArray(const TArray<FGameplayTag>& Tags)
{
	FGameplayTagContainer Result;
	for (const FGameplayTag& Tag : Tags)
	{
		Result.AddTag(Tag);
	}
	return Result;
}

void FGameplayTagContainer::AddTag(const FGameplayTag& Tag)
{
	// The duplicate check is a linear scan, so filling a container takes time quadratic in its
	// size.
	if (Tag.IsValid() && !HasTagExact(Tag))
	{
		GameplayTags.push_back(Tag);
	}
}

void FGameplayTagContainer::AppendTags(const FGameplayTagContainer& Other)
{
	for (const FGameplayTag& Tag : Other)
	{
		AddTag(Tag);
	}
}

bool FGameplayTagContainer::RemoveTag(const FGameplayTag& Tag)
{
	auto It = std::find(GameplayTags.begin(), GameplayTags.end(), Tag);
	if (It == GameplayTags.end() || !Tag.IsValid())
	{
		return false;
	}
	GameplayTags.erase(It);
	return true;
}

void FGameplayTagContainer::RemoveTags(const FGameplayTagContainer& Other)
{
	for (const FGameplayTag& Tag : Other)
	{
		RemoveTag(Tag);
	}
}

bool FGameplayTagContainer::HasTag(const FGameplayTag& Tag) const
{
	// The held tag must be the equal or deeper one: holding "A.B" does not satisfy a query for
	// "A.B.C".
	return std::any_of(GameplayTags.begin(), GameplayTags.end(), [&Tag](const FGameplayTag& Mine) { return Mine.MatchesTag(Tag); });
}

bool FGameplayTagContainer::HasTagExact(const FGameplayTag& Tag) const
{
	return Tag.IsValid() && std::find(GameplayTags.begin(), GameplayTags.end(), Tag) != GameplayTags.end();
}

bool FGameplayTagContainer::HasAny(const FGameplayTagContainer& Other) const
{
	return std::any_of(Other.begin(), Other.end(), [this](const FGameplayTag& Tag) { return HasTag(Tag); });
}

bool FGameplayTagContainer::HasAnyExact(const FGameplayTagContainer& Other) const
{
	return std::any_of(Other.begin(), Other.end(), [this](const FGameplayTag& Tag) { return HasTagExact(Tag); });
}

bool FGameplayTagContainer::HasAll(const FGameplayTagContainer& Other) const
{
	return std::all_of(Other.begin(), Other.end(), [this](const FGameplayTag& Tag) { return HasTag(Tag); });
}

bool FGameplayTagContainer::HasAllExact(const FGameplayTagContainer& Other) const
{
	return std::all_of(Other.begin(), Other.end(), [this](const FGameplayTag& Tag) { return HasTagExact(Tag); });
}

FString FGameplayTagContainer::ToStringSimple() const
{
	FString Out;
	for (const FGameplayTag& Tag : GameplayTags)
	{
		if (!Out.empty())
		{
			Out += ", ";
		}
		Out += Tag.ToString();
	}
	return Out;
}

bool FGameplayTagContainer::operator==(const FGameplayTagContainer& Other) const
{
	// Equal counts plus one-way containment prove equality only while neither side holds
	// duplicates, a rule that callers of AddTagFast have to keep.
	return Num() == Other.Num() && HasAllExact(Other);
}
