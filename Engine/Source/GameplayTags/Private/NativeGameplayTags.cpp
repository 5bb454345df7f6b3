/*
 * Ties a tag's registration to an object's lifetime: construction registers the name and puts the
 * object on a mutex-guarded list, and destruction undoes both. The list holds plain pointers, so
 * an object has to leave it before its memory goes.
 */
#include "NativeGameplayTags.h"

#include "GameplayTagsManager.h"

#include <algorithm>
#include <mutex>

namespace
{
struct FNativeTagList
{
	std::mutex Mutex;
	TArray<const FNativeGameplayTag*> Tags;
};
FNativeTagList& NativeTagList()
{
	// Leaked for the same reason as the manager: tags leave it at exit.
	static FNativeTagList* List = new FNativeTagList();
	return *List;
}
} // namespace

FNativeGameplayTag::FNativeGameplayTag(
	FName InPluginName, FName InModuleName, FName TagName, const FString& TagDevComment, ENativeGameplayTagToken)
	: PluginName(InPluginName), ModuleName(InModuleName), DevComment(TagDevComment)
{
	InternalTag = UGameplayTagsManager::Get().AddNativeGameplayTag(TagName, TagDevComment);
	// Stays false for a refused name, so the destructor does not undo a registration that never
	// happened. The object is listed either way.
	bRegistered = InternalTag.IsValid();
	FNativeTagList& List = NativeTagList();
	std::lock_guard Lock(List.Mutex);
	List.Tags.push_back(this);
}

FNativeGameplayTag::~FNativeGameplayTag()
{
	{
		FNativeTagList& List = NativeTagList();
		std::lock_guard Lock(List.Mutex);
		List.Tags.erase(std::remove(List.Tags.begin(), List.Tags.end(), this), List.Tags.end());
	}
	if (bRegistered)
	{
		UGameplayTagsManager::Get().RemoveNativeGameplayTag(InternalTag.GetTagName());
	}
}

TArray<const FNativeGameplayTag*> FNativeGameplayTag::GetRegisteredNativeTags()
{
	FNativeTagList& List = NativeTagList();
	std::lock_guard Lock(List.Mutex);
	// Returns a copy made under the lock; its pointers are good only while those objects live.
	return List.Tags;
}
