#pragma once
// Native gameplay tags: module-level objects that register their tag while
// the program starts and unregister it when the program ends, so code can
// name tags directly and they exist without any tag table in config.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"

/** Makes the constructor usable only through the macros below. */
enum class ENativeGameplayTagToken
{
	PRIVATE_USE_MACRO_INSTEAD
};

class FNativeGameplayTag
{
public:
	FNativeGameplayTag(FName PluginName, FName ModuleName, FName TagName, const FString& TagDevComment, ENativeGameplayTagToken);
	~FNativeGameplayTag();

	FNativeGameplayTag(const FNativeGameplayTag&) = delete;
	FNativeGameplayTag& operator=(const FNativeGameplayTag&) = delete;

	operator FGameplayTag() const { return InternalTag; }
	FGameplayTag GetTag() const { return InternalTag; }
	FName GetPluginName() const { return PluginName; }
	FName GetModuleName() const { return ModuleName; }
	const FString& GetDevComment() const { return DevComment; }

	/** The native tags alive now, in registration order. */
	static TArray<const FNativeGameplayTag*> GetRegisteredNativeTags();

private:
	FName PluginName;
	FName ModuleName;
	FGameplayTag InternalTag;
	FString DevComment;
	bool bRegistered = false;
};

// The names a module's tags are registered under; a module may define its
// own before including this header.
#ifndef UE_PLUGIN_NAME
#define UE_PLUGIN_NAME ""
#endif
#ifndef UE_MODULE_NAME
#define UE_MODULE_NAME ""
#endif

#define UE_DECLARE_GAMEPLAY_TAG_EXTERN(TagName) extern FNativeGameplayTag TagName;
#define UE_DEFINE_GAMEPLAY_TAG(TagName, Tag) \
	FNativeGameplayTag TagName(UE_PLUGIN_NAME, UE_MODULE_NAME, Tag, TEXT(""), ENativeGameplayTagToken::PRIVATE_USE_MACRO_INSTEAD);
#define UE_DEFINE_GAMEPLAY_TAG_COMMENT(TagName, Tag, Comment) \
	FNativeGameplayTag TagName(UE_PLUGIN_NAME, UE_MODULE_NAME, Tag, TEXT(Comment), ENativeGameplayTagToken::PRIVATE_USE_MACRO_INSTEAD);
#define UE_DEFINE_GAMEPLAY_TAG_STATIC(TagName, Tag) \
	static FNativeGameplayTag TagName(UE_PLUGIN_NAME, UE_MODULE_NAME, Tag, TEXT(""), ENativeGameplayTagToken::PRIVATE_USE_MACRO_INSTEAD);
