// The layout source over the system's keyboard-layout calls: the calling
// thread's layout handle, scan code to virtual key, virtual key to
// character, and what the key types.

#include "NorvaSettingsCoreKeyboardLayoutMonitor.h"

#include "HAL/PlatformKeyboardLayout.h"

namespace
{
/** Reads a layout id written by GetCurrentLayoutId; 0 for anything that is not plain hexadecimal. */
uint64 ParseLayoutHandle(const FString& LayoutId)
{
	if (LayoutId.IsEmpty() || LayoutId.Len() > 16)
	{
		return 0;
	}
	uint64 Value = 0;
	for (const char C : LayoutId)
	{
		uint64 Digit = 0;
		if (C >= '0' && C <= '9')
		{
			Digit = uint64(C - '0');
		}
		else if (C >= 'A' && C <= 'F')
		{
			Digit = uint64(C - 'A' + 10);
		}
		else if (C >= 'a' && C <= 'f')
		{
			Digit = uint64(C - 'a' + 10);
		}
		else
		{
			return 0;
		}
		Value = (Value << 4) | Digit;
	}
	return Value;
}

class FPlatformKeyboardLayoutSource final : public INorvaSettingsCoreKeyboardLayoutSource
{
public:
	FString GetCurrentLayoutId() override
	{
		const HKL Layout = IPlatformKeyboardLayout::Get().GetKeyboardLayout(0);
		if (!Layout)
		{
			return FString();
		}
		return FString::Printf(TEXT("%llX"), static_cast<unsigned long long>(KeyboardLayoutHandleValue(Layout)));
	}

	bool GetKeyInfo(const FString& LayoutId, uint32 ScanCode, FNorvaSettingsCoreLayoutKeyInfo& OutInfo) override
	{
		const uint64 HandleValue = ParseLayoutHandle(LayoutId);
		if (HandleValue == 0)
		{
			return false;
		}
		const HKL Layout = reinterpret_cast<HKL>(static_cast<uintptr_t>(HandleValue));
		IPlatformKeyboardLayout& Layouts = IPlatformKeyboardLayout::Get();
		const uint32 VirtualKey = Layouts.MapVirtualKeyEx(ScanCode, MAPVK_VSC_TO_VK_EX, Layout);
		if (VirtualKey == 0)
		{
			return false;
		}
		OutInfo.ScanCode = ScanCode;
		OutInfo.VirtualKey = VirtualKey;
		OutInfo.Character = static_cast<int32>(Layouts.MapVirtualKeyEx(VirtualKey, MAPVK_VK_TO_CHAR, Layout));

		// No key held and no dead-key state taken or left behind.
		uint8 KeyState[256] = {};
		char16_t Typed[4] = {};
		const int32 Count = Layouts.ToUnicodeEx(VirtualKey, ScanCode, KeyState, Typed, 4, TOUNICODE_NOSTATECHANGE, Layout);
		OutInfo.TypedCharacter = Count != 0 ? Typed[0] : char16_t(0);
		return true;
	}
};
} // namespace

TUniquePtr<INorvaSettingsCoreKeyboardLayoutSource> NorvaSettingsCore::Private::CreatePlatformKeyboardLayoutSource()
{
	return MakeUnique<FPlatformKeyboardLayoutSource>();
}
