#pragma once
// Names of graphics back ends and adapter vendors.

#include "CoreTypes.h"

enum class ERHIInterfaceType : uint8
{
	/** No graphics back end runs. */
	Hidden,
	Null,
	D3D11,
	D3D12,
	Vulkan,
	Metal,
	Agx,
	OpenGL,
};

/** PCI vendor ids of the adapters the engine tells apart. */
enum class EGpuVendorId : uint32
{
	Unknown = 0xffffffff,
	NotQueried = 0,
	Amd = 0x1002,
	Nvidia = 0x10DE,
	Intel = 0x8086,
	Microsoft = 0x1414, // the software adapter
};

/** The renderer's feature levels: the mobile one and the desktop shader models. */
namespace ERHIFeatureLevel
{
enum Type : int
{
	ES2_REMOVED,
	/** The mobile renderer. */
	ES3_1,
	SM4_REMOVED,
	SM5,
	SM6,
	Num
};
} // namespace ERHIFeatureLevel

/** The shader platforms the renderer can compile for (desktop shader models and the mobile ones). */
enum EShaderPlatform : uint16
{
	SP_PCD3D_SM5,
	SP_PCD3D_SM6,
	SP_VULKAN_SM5,
	SP_VULKAN_SM6,
	SP_PCD3D_ES3_1,
	SP_VULKAN_PCES3_1,
	SP_OPENGL_PCES3_1,
	SP_NumPlatforms
};
