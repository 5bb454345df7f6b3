/*
 * Keeps the registry as a map from each name to a node, under one shared mutex: lookups lock it
 * shared, registration and removal exclusively. Registering a name also counts on each of its
 * parents, so a parent lives as long as something at or beneath it is registered. Each node stores
 * its chain of names, itself first, and removal and the parent and child queries read that chain
 * instead of splitting text again.
 */
#include "GameplayTagsManager.h"

#include "Misc/StringUtils.h"

#include <algorithm>
#include <mutex>

DEFINE_LOG_CATEGORY(LogGameplayTags)

namespace
{
// "A.B.C" -> "A.B.C", "A.B", "A"
TArray<FName> MakeChain(const FString& Name)
{
	TArray<FName> Chain;
	std::string_view View(Name);
	while (!View.empty())
	{
		Chain.emplace_back(View);
		const size_t Dot = View.rfind('.');
		if (Dot == std::string_view::npos)
		{
			break;
		}
		View = View.substr(0, Dot);
	}
	return Chain;
}

bool SortByName(const FGameplayTag& A, const FGameplayTag& B) { return A < B; }
} // namespace

const FGameplayTag FGameplayTag::EmptyTag;
const FGameplayTagContainer FGameplayTagContainer::EmptyContainer;

UGameplayTagsManager& UGameplayTagsManager::Get()
{
	// Never destroyed: native tags unregister from their destructors at exit,
	// in whatever order the program's statics go.
	static UGameplayTagsManager* Manager = new UGameplayTagsManager();
	return *Manager;
}

FString UGameplayTagsManager::GetTagNameProblem(std::string_view TagString)
{
	if (TagString.empty())
	{
		return "the tag name is empty";
	}
	if (TagString.front() == '.' || TagString.back() == '.')
	{
		return "a tag name cannot begin or end with '.'";
	}
	if (TagString.find("..") != std::string_view::npos)
	{
		return "a tag name cannot hold an empty segment ('..')";
	}
	for (char C : TagString)
	{
		// The cast keeps bytes of 0x80 and above from comparing as negative where char is signed,
		// which would refuse them as control characters.
		if (C == '"' || C == '\'' || C == ',' || StringUtils::IsAsciiWhitespace(C) || uint8(C) < 0x20)
		{
			return "a tag name cannot hold quotes, commas or white space";
		}
	}
	// A tag whose FName is none counts as empty, so this word cannot also name a registered tag.
	if (StringUtils::EqualsIgnoreCase(TagString, "None"))
	{
		return "\"None\" is not a tag name";
	}
	return FString();
}

FGameplayTag UGameplayTagsManager::RequestGameplayTag(const FName& TagName, bool bErrorIfNotFound) const
{
	if (!TagName.IsNone())
	{
		std::shared_lock Lock(Mutex);
		if (Nodes.count(TagName) != 0)
		{
			return FGameplayTag(TagName);
		}
	}
	// The shared lock's scope has ended by now, so logging happens without holding the registry.
	if (bErrorIfNotFound)
	{
		UE_LOG(LogGameplayTags, Error, "Requested gameplay tag %s was not found; tags must be registered (natively or in a tag table).",
			TagName.ToString().c_str());
	}
	return FGameplayTag();
}

bool UGameplayTagsManager::IsDictionaryTag(const FName& TagName) const
{
	std::shared_lock Lock(Mutex);
	auto It = Nodes.find(TagName);
	return It != Nodes.end() && It->second.ExplicitCount > 0;
}

FGameplayTag UGameplayTagsManager::AddNativeGameplayTag(const FName& TagName, const FString& TagDevComment)
{
	const FString Text = TagName.IsNone() ? FString() : TagName.ToString();
	const FString Problem = GetTagNameProblem(Text);
	if (!Problem.empty())
	{
		UE_LOG(LogGameplayTags, Error, "Native gameplay tag \"%s\" is not registered: %s.", Text.c_str(), Problem.c_str());
		return FGameplayTag();
	}
	{
		std::unique_lock Lock(Mutex);
		const TArray<FName> Chain = MakeChain(Text);
		for (size_t I = 0; I < Chain.size(); ++I)
		{
			FTagNode& Node = Nodes[Chain[I]];
			if (Node.Chain.empty())
			{
				// Only a new node needs its chain, which is the tail starting at its own name: for
				// "A.B.C", index 1 gets "A.B", "A".
				Node.Chain.assign(Chain.begin() + ptrdiff_t(I), Chain.end());
			}
			// With "A.B.C" and "A.B" both registered, TreeCount is 1 for "A.B.C" and 2 for "A.B"
			// and "A", while ExplicitCount stays 0 for "A".
			++Node.TreeCount;
		}
		FTagNode& Own = Nodes[TagName];
		++Own.ExplicitCount;
		if (Own.DevComment.empty())
		{
			Own.DevComment = TagDevComment;
		}
	}
	return FGameplayTag(TagName);
}

bool UGameplayTagsManager::RemoveNativeGameplayTag(const FName& TagName)
{
	{
		std::unique_lock Lock(Mutex);
		auto It = Nodes.find(TagName);
		// A name present only as a parent is refused too, so removals cannot outnumber
		// registrations and upset the counts.
		if (It == Nodes.end() || It->second.ExplicitCount == 0)
		{
			return false;
		}
		--It->second.ExplicitCount;
		// The node may live on as a parent of other tags, and must not keep the comment of a
		// registration that is gone.
		if (It->second.ExplicitCount == 0)
		{
			It->second.DevComment.clear();
		}
		// The chain is copied because its first entry is this very node: erasing it in the loop
		// would destroy the chain being walked.
		const TArray<FName> Chain = It->second.Chain;
		for (const FName& Name : Chain)
		{
			auto NodeIt = Nodes.find(Name);
			if (NodeIt != Nodes.end() && --NodeIt->second.TreeCount <= 0)
			{
				Nodes.erase(NodeIt);
			}
		}
	}
	return true;
}

FGameplayTagContainer UGameplayTagsManager::RequestGameplayTagParents(const FGameplayTag& Tag) const
{
	FGameplayTagContainer Result;
	std::shared_lock Lock(Mutex);
	auto It = Nodes.find(Tag.GetTagName());
	if (It != Nodes.end())
	{
		for (const FName& Name : It->second.Chain)
		{
			// The names in a chain are distinct, so the duplicate check can be skipped.
			Result.AddTagFast(FGameplayTag(Name));
		}
	}
	return Result;
}

FGameplayTagContainer UGameplayTagsManager::RequestGameplayTagChildren(const FGameplayTag& Tag) const
{
	TArray<FGameplayTag> Children;
	if (Tag.IsValid())
	{
		std::shared_lock Lock(Mutex);
		for (const auto& [Name, Node] : Nodes)
		{
			// Scans the whole map, as nodes hold no links to children. The search starts at the
			// second entry so that Tag is not listed as its own child.
			if (Node.Chain.size() > 1 && std::find(Node.Chain.begin() + 1, Node.Chain.end(), Tag.GetTagName()) != Node.Chain.end())
			{
				Children.push_back(FGameplayTag(Name));
			}
		}
	}
	// The map has no useful order, so sorting gives callers a stable one; it works on a local copy
	// after the lock is released.
	std::sort(Children.begin(), Children.end(), SortByName);
	return FGameplayTagContainer::CreateFromArray(Children);
}

FGameplayTag UGameplayTagsManager::RequestGameplayTagDirectParent(const FGameplayTag& Tag) const
{
	std::shared_lock Lock(Mutex);
	auto It = Nodes.find(Tag.GetTagName());
	if (It != Nodes.end() && It->second.Chain.size() > 1)
	{
		return FGameplayTag(It->second.Chain[1]);
	}
	return FGameplayTag();
}

void UGameplayTagsManager::RequestAllGameplayTags(FGameplayTagContainer& OutTags, bool bOnlyIncludeDictionaryTags) const
{
	TArray<FGameplayTag> All;
	{
		std::shared_lock Lock(Mutex);
		for (const auto& [Name, Node] : Nodes)
		{
			if (!bOnlyIncludeDictionaryTags || Node.ExplicitCount > 0)
			{
				All.push_back(FGameplayTag(Name));
			}
		}
	}
	std::sort(All.begin(), All.end(), SortByName);
	OutTags = FGameplayTagContainer::CreateFromArray(All);
}

FString UGameplayTagsManager::GetTagDevComment(const FGameplayTag& Tag) const
{
	std::shared_lock Lock(Mutex);
	auto It = Nodes.find(Tag.GetTagName());
	// The text is copied into the return value while the lock is still held.
	return It != Nodes.end() ? It->second.DevComment : FString();
}
