#pragma once
// Process-wide keeper of the layout tables, the per-frame layout id and the
// listeners of layout switches.

#include "CoreMinimal.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "Windows/WindowsApplication.h"

class FNorvaSettingsCoreKeyboardLayoutMonitor : public IWindowsMessageHandler
{
public:
	/** Debug name of the core-ticker callback that a layout message schedules. */
	static constexpr const TCHAR* LayoutChangedTickerName = TEXT("NorvaSettingsCoreKeyboardLayoutChanged");

	static FNorvaSettingsCoreKeyboardLayoutMonitor& Get();

	FNorvaSettingsCoreKeyboardLayoutMonitor();
	~FNorvaSettingsCoreKeyboardLayoutMonitor() override;
	FNorvaSettingsCoreKeyboardLayoutMonitor(const FNorvaSettingsCoreKeyboardLayoutMonitor&) = delete;
	FNorvaSettingsCoreKeyboardLayoutMonitor& operator=(const FNorvaSettingsCoreKeyboardLayoutMonitor&) = delete;

	FString GetCurrentLayoutId();
	const FNorvaSettingsCoreKeyboardLayout& GetLayoutTable(const FString& LayoutId);

	FDelegateHandle AddListener(FSimpleDelegate Listener);
	void RemoveListener(FDelegateHandle Handle);
	void Refresh();

	bool ProcessMessage(HWND Hwnd, uint32 Message, WPARAM WParam, LPARAM LParam, int32& OutResult) override;

private:
	void RemoveMessageHook();

	static constexpr uint64 NoFrame = ~uint64(0);

	TUniquePtr<INorvaSettingsCoreKeyboardLayoutSource> LayoutSource;
	TMap<FString, TUniquePtr<FNorvaSettingsCoreKeyboardLayout>, FDefaultSetAllocator,
		TIgnoreCaseStringMapKeyFuncs<FString, TUniquePtr<FNorvaSettingsCoreKeyboardLayout>>>
		LayoutTables;
	FString CachedLayoutId;
	uint64 CachedLayoutFrame = NoFrame;
	FString AnnouncedLayoutId;
	FSimpleMulticastDelegate LayoutListeners;
	TWeakPtr<FWindowsApplication> MessageHookApplication;
};

namespace NorvaSettingsCore::Private
{
/** The layout source over the platform's keyboard-layout calls. */
TUniquePtr<INorvaSettingsCoreKeyboardLayoutSource> CreatePlatformKeyboardLayoutSource();

/** The code point of a text that is exactly one valid UTF-8 character; false otherwise. */
bool GetSingleCharacter(const FString& Text, uint32& OutCharacter);
} // namespace NorvaSettingsCore::Private
