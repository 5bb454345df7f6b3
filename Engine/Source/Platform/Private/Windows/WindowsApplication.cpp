/*
 * Passes window messages to the registered handlers in the order they were added, then reports
 * activation changes to the application's message handler. Keyboard layout changes take the same
 * path, as WM_INPUTLANGCHANGE with a null window. Handlers are held as bare pointers, so each must
 * be removed before it is destroyed.
 */
#include "Windows/WindowsApplication.h"

#include "HAL/PlatformKeyboardLayout.h"

#include <algorithm>

TSharedPtr<FWindowsApplication> FWindowsApplication::CreateWindowsApplication()
{
	return std::make_shared<FWindowsApplication>();
}

FWindowsApplication::FWindowsApplication()
{
	// The system tells every window of the program when the player switches
	// keyboard layouts; the layout seam stands in for it.
	LayoutChangedHandle = IPlatformKeyboardLayout::Get().OnKeyboardLayoutChanged().AddLambda([this](HKL NewLayout) {
		ProcessMessage(nullptr, WM_INPUTLANGCHANGE, 0, LPARAM(KeyboardLayoutHandleValue(NewLayout)));
	});
}

FWindowsApplication::~FWindowsApplication()
{
	// The lambda captures this, so it must not outlive the object.
	IPlatformKeyboardLayout::Get().OnKeyboardLayoutChanged().Remove(LayoutChangedHandle);
}

void FWindowsApplication::AddMessageHandler(IWindowsMessageHandler& InMessageHandler)
{
	if (std::find(MessageHandlers.begin(), MessageHandlers.end(), &InMessageHandler) == MessageHandlers.end())
	{
		MessageHandlers.push_back(&InMessageHandler);
	}
}

void FWindowsApplication::RemoveMessageHandler(IWindowsMessageHandler& InMessageHandler)
{
	MessageHandlers.erase(
		std::remove(MessageHandlers.begin(), MessageHandlers.end(), &InMessageHandler), MessageHandlers.end());
}

int32 FWindowsApplication::ProcessMessage(HWND hwnd, uint32 msg, WPARAM wParam, LPARAM lParam)
{
	bool bHandled = false;
	int32 HandledResult = 0;
	// A handler may add or remove handlers (itself included) while it runs.
	const TArray<IWindowsMessageHandler*> Snapshot = MessageHandlers;
	for (IWindowsMessageHandler* Handler : Snapshot)
	{
		// Skips a handler that an earlier one removed during this message, since it may already be
		// destroyed.
		if (std::find(MessageHandlers.begin(), MessageHandlers.end(), Handler) == MessageHandlers.end())
		{
			continue;
		}
		int32 Result = 0;
		// Later handlers still see a handled message, but the first result stands: 5 then 7
		// returns 5.
		if (Handler->ProcessMessage(hwnd, msg, wParam, lParam, Result) && !bHandled)
		{
			bHandled = true;
			HandledResult = Result;
		}
	}

	if (msg == WM_ACTIVATEAPP)
	{
		bActive = wParam != 0;
		// This copy keeps the handler alive if SetMessageHandler replaces it during the call.
		TSharedRef<FGenericApplicationMessageHandler> Handler = MessageHandler;
		Handler->OnApplicationActivationChanged(bActive);
	}
	return bHandled ? HandledResult : 0;
}
